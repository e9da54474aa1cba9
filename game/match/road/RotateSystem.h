/*
 * Turns its object each frame by direction times speed, scaled by frame time.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

// Spins every frame.
class RotateSystem : public engine::Component {
 public:
  engine::Vector3 rotateDirection{0.f, 1.f, 0.f};
  float rotateSpeed = 2.f;
  void Update() override;
};
