#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

class CustomInputManager;
class Rigidbody;

// The vehicle controller on a car object: ray-cast wheels on the object's Rigidbody (added when
// missing), driven from the object's CustomInputManager before every physics step. The set-up
// fields are read when it wakes; the tuning fields (`maxEngineTorque`, `maxspeed`, `damage`) at
// every step. A kinematic or switched-off car is not driven.
class CarController : public Component {
 public:
  // Set-up (before it wakes).
  bool frontDrive = false, rearDrive = true;
  float halfTrack = 0.8f, frontZ = 1.2f, rearZ = -1.2f, mountY = 0.f;
  float wheelRadius = 0.35f;
  float grip = 1.2f;
  // Wheel objects (front left, front right, rear left, rear right) placed on their suspension
  // after every step when they are children of the car.
  std::vector<Ref<GameObject>> wheelObjects;

  // Tuning.
  float maxEngineTorque = 2500.f;  // engine torque, N m
  float maxspeed = 60.f;           // km/h
  bool damage = false;
  // Gearing between the engine and the wheels: the wheels get the engine torque times this ratio.
  float gearRatio = 1.f;
  // How fast the engine follows the gas pedal (share of full gas per second; 0 = at once).
  // Letting go cuts the engine at once.
  float throttleRate = 0.f;
  // Engine braking: the share of the brake that holds the car while the gas is off (fading out
  // as the engine picks up). 0 leaves a car without gas free to roll.
  float releaseBrake = 0.f;
  // Rolling resistance: the share of the wheel load that opposes rolling (a released car slows).
  float rollingResistance = 0.015f;

  float throttle() const { return throttle_; }
  float speed() const { return vc_ ? vc_->speed() : 0.f; }  // km/h, signed along forward
  float engineVolume() const { return vc_ ? vc_->engineVolume() : 0.f; }
  float idleVolume() const { return vc_ ? vc_->idleVolume() : 1.f; }
  float enginePitch() const { return vc_ ? vc_->enginePitch() : 0.8f; }
  Wheel* rearLeftWheel() { return vc_ ? vc_->rearLeftWheel() : nullptr; }
  Wheel* rearRightWheel() { return vc_ ? vc_->rearRightWheel() : nullptr; }
  VehicleController* controller() { return vc_.get(); }
  CustomInputManager* input() const { return input_.get(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  void PreStep(float dt);
  void PlaceWheelObjects();
  std::unique_ptr<VehicleController> vc_;
  Ref<Rigidbody> rb_;
  Ref<CustomInputManager> input_;
  uint64_t hook_ = 0;
  float throttle_ = 0.f;
};

}  // namespace engine
