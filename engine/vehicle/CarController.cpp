#include "engine/vehicle/CarController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CustomInputManager.h"

namespace engine {

void CarController::Start() {
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb) rb = gameObject()->AddComponent<Rigidbody>();
  vc_ = std::make_unique<VehicleController>(&Physics::World(), rb->body());
  vc_->addStandardWheels(halfTrack, frontZ, rearZ, mountY, frontDrive, rearDrive);
  for (auto& w : vc_->wheels) w.radius = wheelRadius;
  hook_ = Physics::World().addPreStepHook([this](float dt) { PreStep(dt); }, -10);
}

void CarController::PreStep(float dt) {
  if (!vc_ || !isActiveAndEnabled()) return;
  vc_->maxEngineTorque = maxEngineTorque;
  vc_->maxspeed = maxspeed;
  vc_->damage = damage;
  if (auto* in = GetComponent<CustomInputManager>()) {
    vc_->input.gas = in->verticalSpeed;
    vc_->input.brake = in->brake;
    vc_->input.steering = in->steering;
    vc_->input.boost = in->boost;
    vc_->input.clutch = in->clutch;
    vc_->input.handbrake = in->handbrake;
  }
  vc_->step(dt);
}

void CarController::OnDestroy() {
  if (hook_) Physics::World().removeHook(hook_);
  hook_ = 0;
  vc_.reset();
}

}  // namespace engine
