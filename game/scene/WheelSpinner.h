#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CarController;
}

// Turns a wheel model about its axle with the vehicle's wheel rotation (the vehicle physics keeps
// an accumulated angle per wheel).
class WheelSpinner : public engine::Component {
 public:
  engine::Ref<engine::CarController> vehicle;
  int wheelIndex = 0;
  void LateUpdate() override;
};
