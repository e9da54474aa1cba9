#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The paid challenge levels ("Special_0" to "Special_3").
class SpecialLevelController : public engine::Component {
 public:
  static inline engine::Ref<SpecialLevelController> instance;

  bool isSpecialActive = false;
  bool isSpecial_0 = false, isSpecial_1 = false, isSpecial_2 = false, isSpecial_3 = false;
  // Challenge index of the active special level, -1 when none.
  int activeSpecial = -1;
  engine::Ref<engine::GameObject> specialEnvironments[4];
  engine::Ref<engine::GameObject> trapSystem;

  void Awake() override;
  void OnDestroy() override;
  // Reads the flags; the first set one in the order 0..3 decides the level.
  void SetSpecialLevelSettings();
};
