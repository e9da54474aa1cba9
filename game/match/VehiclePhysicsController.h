#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/vehicle/CustomInputManager.h"
#include "engine/vehicle/VehicleController.h"

class PhysicsSpace;
class MatchRigidbody;

// The car's vehicle physics: ray-cast wheels on the car's rigid body, driven from the car's
// input record every physics step. The tuning fields are read when it wakes; afterwards use the
// controller's own (`maxEngineTorque`, `maxspeed`, `damage`).
class VehiclePhysicsController : public engine::Component {
 public:
  // Set-up (before it wakes).
  float halfTrack = 0.8f, frontZ = 1.3f, rearZ = -1.3f, mountY = -0.1f;
  float wheelRadius = 0.35f;
  bool frontDrive = false, rearDrive = true;
  float setupTorque = 2500.f;    // N m
  float setupTopSpeed = 60.f;    // km/h
  float setupGrip = 1.2f;
  // How fast the engine follows the gas pedal (share of full gas per second; 0 = at once).
  // Letting go cuts the engine at once.
  float throttleRate = 0.f;
  // Gearing between the engine and the wheels: the wheels get the engine torque times this ratio.
  // Torques (`setupTorque`, `maxEngineTorque`, the upgrades) stay engine torques in N m.
  float gearRatio = 1.f;
  // Engine braking: the share of the brake that holds the car while the gas is off (fading out
  // as the engine picks up), so a car that lets go is dragged rather than coasting into a slack
  // chain.
  float releaseBrake = 0.f;
  float throttle() const { return throttle_; }
  // Wheel objects (front left, front right, rear left, rear right) that follow the wheels.
  std::vector<engine::Ref<engine::GameObject>> wheelObjects;

  void Awake() override;
  void OnDestroy() override;

  engine::VehicleController* controller() { return vc_.get(); }
  float maxEngineTorque() const { return vc_ ? vc_->maxEngineTorque / Ratio() : setupTorque; }
  void SetMaxEngineTorque(float t);
  float maxspeed() const { return vc_ ? vc_->maxspeed : setupTopSpeed; }
  void SetMaxSpeed(float s);
  float speed() const { return vc_ ? vc_->speed() : 0.f; }
  bool damage() const { return vc_ && vc_->damage; }
  void SetDamage(bool on) {
    if (vc_) vc_->damage = on;
  }
  engine::Wheel* rearLeftWheel() { return vc_ ? vc_->rearLeftWheel() : nullptr; }
  engine::Wheel* rearRightWheel() { return vc_ ? vc_->rearRightWheel() : nullptr; }

  engine::CustomInputManager* input() const { return input_.get(); }

 private:
  float Ratio() const { return gearRatio > 0.f ? gearRatio : 1.f; }
  void Tick(float dt);
  std::shared_ptr<PhysicsSpace> space_;
  std::unique_ptr<engine::VehicleController> vc_;
  engine::Ref<engine::CustomInputManager> input_;
  engine::Ref<MatchRigidbody> rb_;
  uint64_t hook_ = 0;
  float throttle_ = 0.f;
};
