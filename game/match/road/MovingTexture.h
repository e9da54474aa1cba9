#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

// Scrolls a material's main texture every physics step (the offset the renderer reads).
class MovingTexture : public engine::Component {
 public:
  float _speedX = 0.f, _speedY = 0.5f;
  engine::Vector2 offset;
  void FixedUpdate() override;
};
