#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Vector3.h"
#include "game/ui/Map.h"

class GameManager;

// The map of environment tiles in the remote order, locked ones showing their opening level; the
// first visit of a level that opens an environment plays that tile's unlock once.
// `container` holds the tiles after its first child (the drag clamp).
class ProgressionMapSystem : public engine::Component {
 public:
  std::vector<Map> enviromentList;  // the nine, in the fixed order
  std::vector<Map> levelList;       // in the remote order
  Map comingSoonLevel;
  engine::Ref<engine::GameObject> container, dragClamp, mainCanvas, cover;
  engine::Vector3 startPos;
  float spacing = 3.f;
  engine::Template particle;
  bool _isLevelSet = false, _isRemoteValueSet = false;
  bool isDragging = true;
  float containerStartY = 0.f;
  int animatedTile = -1;  // the tile whose unlock played (-1: none)

  void OnEnable() override;
  void OnDisable() override;
  void ProgressionMapCreate(int level);
  void ObjectSort(int level);
  void RemoteUnlockValueSetLevelList(int level);
  void ObjectLevelMapCreate(int level);
  void UnlockAnimation(int level);
  void UnlockAnimationEnumator(int tile);
  void SetObjectText(engine::GameObject* label, int unlockCount);
  void EnableWaiter();
  void ProgressionMapClear();
  void LocalizeEnvNames(engine::GameObject* label);
};
