#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Hides this object's children while `other` is shown, and shows them again after: two widgets
// that would say the same thing in the same corner (the menu's coin balance and the result
// screens' counting one) never show at once.
class HideWhileShown : public engine::Component {
 public:
  engine::Ref<engine::GameObject> other;
  void LateUpdate() override;
};
