#pragma once
#include "engine/core/Component.h"

// Scales a fixed-size layout (its own rect size) down to fit inside its parent's rect, so that a
// portrait screen also fits a landscape window. Never scales up.
class FitContent : public engine::Component {
 public:
  void LateUpdate() override;
};
