/*
 * Connects a car object to the physics loop: Awake builds a VehicleController on the object's
 * Rigidbody and registers a pre-step hook. Before each physics step the hook copies tuning and
 * input into the controller, steps it and then places the wheel objects. OnDestroy removes the
 * hook, whose callback holds a raw pointer to this component.
 */
#include "engine/vehicle/CarController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CustomInputManager.h"

namespace engine {

void CarController::Awake() {
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb) rb = gameObject()->AddComponent<Rigidbody>();
  rb_ = rb;
  input_ = GetComponent<CustomInputManager>();
  vc_ = std::make_unique<VehicleController>(&Physics::World(), rb->body());
  vc_->addStandardWheels(halfTrack, frontZ, rearZ, mountY, frontDrive, rearDrive);
  for (auto& w : vc_->wheels) {
    w.radius = wheelRadius;
    w.grip = grip;
  }
  hook_ = Physics::World().addPreStepHook([this](float dt) { PreStep(dt); });
}

void CarController::PreStep(float dt) {
  if (!vc_ || !rb_ || !alive() || !enabled() || !gameObject()->activeInHierarchy()) return;
  vc_->maxEngineTorque = maxEngineTorque * (gearRatio > 0.f ? gearRatio : 1.f);
  vc_->maxspeed = maxspeed;
  vc_->damage = damage;
  vc_->rollingResistance = rollingResistance;
  if (CustomInputManager* in = input_.get()) {
    auto c01 = [](float v) { return std::clamp(v, 0.f, 1.f); };
    const float gas = c01(in->verticalSpeed);
    // The throttle rises by at most throttleRate * dt but falls at once. At a rate of 2 and a dt
    // of 0.02, full gas from zero adds 0.04 per step and takes 25 steps.
    if (throttleRate <= 0.f || gas < throttle_) throttle_ = gas;
    else throttle_ = std::min(gas, throttle_ + throttleRate * dt);
    vc_->input.gas = throttle_;
    // The stronger of pedal and engine braking wins. With releaseBrake 0.4 and throttle 0.25 the
    // engine part is 0.4 * 0.75 = 0.3; at full throttle it is zero.
    vc_->input.brake = std::max(c01(in->brake), c01(releaseBrake) * (1.f - throttle_));
    vc_->input.steering = std::clamp(in->steering, -1.f, 1.f);
    vc_->input.boost = c01(in->boost);
    vc_->input.clutch = c01(in->clutch);
    vc_->input.handbrake = c01(in->handbrake);
  }
  if (rb_->isKinematic()) return;
  vc_->step(dt);
  PlaceWheelObjects();
}

void CarController::PlaceWheelObjects() {
  // Objects and wheels are paired by index, in the order addStandardWheels creates them; extra
  // entries on either side are ignored.
  const size_t n = std::min(wheelObjects.size(), vc_->wheels.size());
  for (size_t i = 0; i < n; ++i) {
    GameObject* w = wheelObjects[i].get();
    if (!w || w->transform()->parent() != transform()) continue;
    const Wheel& wh = vc_->wheels[i];
    // The wheel centre hangs suspensionDistance below the mount and rises by the compression:
    // mount 0, travel 0.3 and compression 0.1 give y = -0.2.
    w->transform()->SetLocalPosition(
        {wh.localPosition.x(), wh.localPosition.y() - wh.suspensionDistance + wh.compression, wh.localPosition.z()});
  }
}

void CarController::OnDestroy() {
  // The world may already be gone at this point, so it is checked before being asked to drop the
  // hook.
  if (hook_ && Physics::HasWorld()) Physics::World().removeHook(hook_);
  hook_ = 0;
  vc_.reset();
}

}  // namespace engine
