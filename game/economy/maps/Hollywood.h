#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/economy/maps/MapCommand.h"

// The Hollywood environment: its balloons drift up out of sight while the level runs.
class Hollywood : public MapCommand {
 public:
  Hollywood() { _mapType = GameManager::MapTypes::Hollywood; }
  bool _isNewMap = true;
  std::vector<engine::Ref<engine::GameObject>> _ballons;
  float _ballonSlowValue = 120.f;  // seconds to reach the sky
  void Execute() override;

  static constexpr float kBalloonHeight = 1000.f;
};
