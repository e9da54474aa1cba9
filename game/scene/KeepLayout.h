#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

// Keeps an element's layout (anchors, pivot, position, size) as it was laid out when it woke, also
// when it is moved to another panel: a label that changes parents stays in its place on screen.
class KeepLayout : public engine::Component {
 public:
  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Vector2 min_, max_, pivot_, pos_, size_;
  bool stored_ = false;
};
