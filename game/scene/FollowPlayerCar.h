#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

// Keeps a world-space sign (the chain warning icon, the tap hint, the tutorial finger) at an
// offset from the player's car, so it stays with the car as the match moves it. With `pulse`, the
// first child breathes in scale.
class FollowPlayerCar : public engine::Component {
 public:
  engine::Vector3 offset{0.f, 3.f, 0.f};
  float pulse = 0.f;            // scale amplitude of the first child (0 = none)
  bool pressAnimation = false;  // the finger: taps while the "isRelease" pose is off
  bool hideOnGas = false;       // a hint that is done once the player gives gas
  void LateUpdate() override;

 private:
  float time_ = 0.f;
};
