#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

class CustomInputManager;
class Rigidbody;

// The vehicle controller on a car object: needs a Rigidbody on the same object and reads the
// object's CustomInputManager before every physics step. Wheels are set up by `SetupWheels` (or
// the standard four when nothing was set before Start).
class CarController : public Component {
 public:
  float maxEngineTorque = 2500.f;  // N m
  float maxspeed = 60.f;           // km/h
  bool damage = false;
  bool frontDrive = false, rearDrive = true;
  float halfTrack = 0.8f, frontZ = 1.2f, rearZ = -1.2f, mountY = 0.f;
  float wheelRadius = 0.35f;

  float speed() const { return vc_ ? vc_->speed() : 0.f; }  // km/h, signed along forward
  float engineVolume() const { return vc_ ? vc_->engineVolume() : 0.f; }
  float idleVolume() const { return vc_ ? vc_->idleVolume() : 1.f; }
  float enginePitch() const { return vc_ ? vc_->enginePitch() : 0.8f; }
  VehicleController* controller() { return vc_.get(); }

  void Start() override;
  void OnDestroy() override;

 private:
  void PreStep(float dt);
  std::unique_ptr<VehicleController> vc_;
  uint64_t hook_ = 0;
};

}  // namespace engine
