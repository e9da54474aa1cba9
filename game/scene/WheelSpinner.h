#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class VehiclePhysicsController;

// Turns a wheel model about its axle with the vehicle's wheel rotation (the vehicle physics keeps
// an accumulated angle per wheel).
class WheelSpinner : public engine::Component {
 public:
  engine::Ref<VehiclePhysicsController> vehicle;
  int wheelIndex = 0;
  void LateUpdate() override;
};
