/*
 * Connects a car's input record to a wheel simulation on its rigid body. Awake builds the
 * controller and hooks Tick in ahead of each physics step; Tick copies the clamped inputs, steps
 * the wheels and poses their visible objects. Without a body no controller is made, and the
 * accessors fall back to the set-up values.
 */
#include "game/match/VehiclePhysicsController.h"

#include <algorithm>

#include "game/match/MatchRigidbody.h"
#include "game/match/PhysicsSpace.h"

using namespace engine;

void VehiclePhysicsController::Awake() {
  rb_ = GetComponent<MatchRigidbody>();
  input_ = GetComponent<CustomInputManager>();
  if (!rb_ || !rb_->EnsureBody()) return;
  space_ = PhysicsSpace::Current();
  vc_ = std::make_unique<VehicleController>(&space_->world(), rb_->body());
  vc_->addStandardWheels(halfTrack, frontZ, rearZ, mountY, frontDrive, rearDrive);
  for (Wheel& w : vc_->wheels) {
    w.radius = wheelRadius;
    w.grip = setupGrip;
  }
  // The controller holds wheel torque: 2500 at a ratio of 4 is stored as 10000, and
  // maxEngineTorque() divides it back. After changing gearRatio, set the torque again.
  vc_->maxEngineTorque = setupTorque * Ratio();
  vc_->maxspeed = setupTopSpeed;
  hook_ = space_->world().addPreStepHook([this](float dt) { Tick(dt); });
}

void VehiclePhysicsController::OnDestroy() {
  // The hook captures this, so it has to go before the object does.
  if (space_ && hook_) space_->world().removeHook(hook_);
  hook_ = 0;
  vc_.reset();
}

void VehiclePhysicsController::SetMaxEngineTorque(float t) {
  setupTorque = t;
  if (vc_) vc_->maxEngineTorque = t * Ratio();
}

void VehiclePhysicsController::SetMaxSpeed(float s) {
  setupTopSpeed = s;
  if (vc_) vc_->maxspeed = s;
}

void VehiclePhysicsController::Tick(float dt) {
  if (!vc_ || !rb_ || !rb_->body()) return;
  if (!gameObject()->activeInHierarchy()) return;
  if (CustomInputManager* in = input_.get()) {
    auto c01 = [](float v) { return std::clamp(v, 0.f, 1.f); };
    const float gas = c01(in->verticalSpeed);
    if (throttleRate <= 0.f || gas < throttle_) throttle_ = gas;
    else throttle_ = std::min(gas, throttle_ + throttleRate * dt);
    // The stronger brake wins: with throttle 0.25 and releaseBrake 0.4, engine braking is 0.3, so
    // a pedal at 0.5 decides.
    vc_->input.gas = throttle_;
    // Engine braking fades out as the engine picks up.
    vc_->input.brake = std::max(c01(in->brake), c01(releaseBrake) * (1.f - throttle_));
    vc_->input.steering = std::clamp(in->steering, -1.f, 1.f);
    vc_->input.boost = c01(in->boost);
    vc_->input.clutch = c01(in->clutch);
    vc_->input.handbrake = c01(in->handbrake);
  }
  // Checked after the inputs, so the throttle keeps following the pedal while the body is
  // kinematic.
  if (rb_->body()->isKinematic()) return;
  vc_->step(dt);
  const size_t n = std::min(wheelObjects.size(), vc_->wheels.size());
  for (size_t i = 0; i < n; ++i) {
    GameObject* w = wheelObjects[i].get();
    if (!w) continue;
    const Wheel& wh = vc_->wheels[i];
    Vector3 lp{wh.localPosition.x(), wh.localPosition.y() - wh.suspensionDistance + wh.compression, wh.localPosition.z()};
    // lp is in the car's local space, so a wheel object parented elsewhere is left alone.
    if (w->transform()->parent() == transform()) w->transform()->SetLocalPosition(lp);
  }
}
