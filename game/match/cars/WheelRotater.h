#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

// Turns the wheels of a pulled load with the load's speed along z.
class WheelRotater : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> allWheelTransforms;
  float rotateSpeed = 60.f;

  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Ref<engine::Rigidbody> rb_;
};
