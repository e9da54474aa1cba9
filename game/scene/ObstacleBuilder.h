#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/economy/maps/LevelObstacleData.h"

// The road obstacles the maps' layouts place, addressed by obstacle id (hidden until a layout
// shows them), and the layouts themselves, read from data/obstacles.json.
//   0 hump, 1 jump ramps, 2/3 barriers left/right, 4 rising wall, 5 tilting ramp, 6 cone rows,
//   7 tyre stacks, 8 patrolling cart, 9 conveyor strip, 10 turning windmill, 11 barrels,
//   12 wrecking ball; 13-16 the far-road pieces (hump, rising wall, barriers, ramps).
class ObstacleBuilder {
 public:
  static std::vector<engine::Ref<engine::GameObject>> BuildObstacles(engine::GameObject* parent);
  // Map type name ("City" ...) -> its layouts, in the file's order.
  static std::map<std::string, std::vector<std::shared_ptr<LevelObstacleData>>> LoadLayouts();
  static constexpr int kObstacleCount = 17;
};
