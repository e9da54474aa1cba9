#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The staggered reveal of a result panel: every part pops in, in list order.
class SuccessPanelAnimations : public engine::Component {
 public:
  static constexpr float kPartSeconds = 0.4f;
  static constexpr float kStepSeconds = 0.125f;

  std::vector<engine::Ref<engine::GameObject>> reveal;  // the panel's parts, in reveal order
  bool isSuccessPanel = true;

  void StartSystem();
};
