#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/GameManager.h"
#include "game/economy/maps/LevelObstacleData.h"

// The component of an environment object: when the environment wakes it registers its map type
// and sets the finish height; at its first frame it runs its own command and, with level
// obstacles on, places the level's obstacle layout. One subclass per environment.
class MapCommand : public engine::Component {
 public:
  GameManager::MapTypes _mapType = GameManager::MapTypes::None;
  std::vector<std::shared_ptr<LevelObstacleData>> _mapObstacleDatas;
  engine::Ref<engine::GameObject> _secondRoadPart;
  float _finishLineYPos = 1.5f;

  // The layout placed at the first frame (-1: none) and its name.
  int placedLayout = -1;
  std::string placedLayoutName;

  void Awake() override { LoadMapSettings(); }
  void Start() override;

  void LoadMapSettings();
  virtual void Execute() {}
  void CheckLevelObstacles();

  static constexpr float kSecondRoadShift = 17.f;
  static constexpr int kFirstSecondPartId = 13;
};
