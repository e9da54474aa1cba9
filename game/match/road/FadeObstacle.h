#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/physics/Collision.h"

// An obstacle that fades while the camera is inside its trigger: material 1 then, material 0 otherwise.
class FadeObstacle : public engine::Component {
 public:
  std::array<int, 2> _materials{0, 1};  // normal, faded
  int currentMaterial = 0;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
};
