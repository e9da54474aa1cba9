#include "engine/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kKmh = 3.6f;
float clamp01(float v) { return std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f); }
}  // namespace

VehicleController::VehicleController(PhysicsWorld* world, PhysicsBody* body) : world_(world), body_(body) {}

void VehicleController::addStandardWheels(float halfTrack, float frontZ, float rearZ, float mountY, bool frontDrive,
                                          bool rearDrive) {
  wheels.clear();
  const float xs[2] = {-halfTrack, halfTrack};
  for (int axle = 0; axle < 2; ++axle)
    for (float x : xs) {
      Wheel w;
      w.localPosition = btVector3(x, mountY, axle == 0 ? frontZ : rearZ);
      w.steer = axle == 0;
      w.drive = axle == 0 ? frontDrive : rearDrive;
      wheels.push_back(w);
    }
}

Wheel* VehicleController::rearLeftWheel() { return wheels.size() >= 4 ? &wheels[2] : nullptr; }
Wheel* VehicleController::rearRightWheel() { return wheels.size() >= 4 ? &wheels[3] : nullptr; }

float VehicleController::currentTopSpeed() const {
  return maxspeed * (1.0f + clamp01(input.boost) * (boostSpeedFactor - 1.0f));
}

void VehicleController::step(float dt) {
  if (!body_ || !(dt > 0.0f)) return;
  const btTransform pose = body_->transform();
  const btMatrix3x3 rot(pose.getRotation());
  const btVector3 up = rot * btVector3(0, 1, 0);
  const btVector3 forward = rot * btVector3(0, 0, 1);
  speed_ = body_->velocity().dot(forward) * kKmh;

  const float gas = enabled ? clamp01(input.gas) : 0.0f;
  const float brake = enabled ? clamp01(input.brake) : 0.0f;
  const float handbrake = clamp01(input.handbrake);
  const float boost = clamp01(input.boost);
  const float steering = std::clamp(std::isfinite(input.steering) ? input.steering : 0.0f, -1.0f, 1.0f);
  steerAngle_ = steering * maxSteerAngle;

  // Engine: torque fades out over the last 5 % below the top speed and is zero above it.
  const float top = currentTopSpeed();
  float torque = gas * maxEngineTorque * (1.0f + boost * (boostTorqueFactor - 1.0f)) *
                 (1.0f + clamp01(input.clutch) * (clutchTorqueFactor - 1.0f));
  const float fade = top > 0.0f ? std::clamp((top - speed_) / (0.05f * top), 0.0f, 1.0f) : 0.0f;
  torque *= fade;

  // Sound values for the audio layer.
  const float load = std::clamp(std::fabs(speed_) / std::max(1.0f, maxspeed), 0.0f, 1.5f);
  engineVolume_ = std::clamp(0.25f + 0.75f * gas, 0.0f, 1.0f) * (gas > 0.0f ? 1.0f : 0.4f);
  idleVolume_ = 1.0f - gas * 0.8f;
  enginePitch_ = std::clamp(0.8f + 0.8f * load + 0.4f * gas * (1.0f - fade), 0.8f, 2.0f);

  if (body_->isKinematic()) {
    for (Wheel& w : wheels) w.grounded = false;
    return;
  }

  // Suspension ray casts.
  // The car's own shapes never hold it up.
  const uint32_t mask = wheelRayMask;
  int grounded = 0, drivenGrounded = 0;
  for (Wheel& w : wheels) {
    const btVector3 mount = pose * w.localPosition;
    const float reach = w.suspensionDistance + w.radius;
    RaycastHit hit;
    w.grounded = world_->raycast(mount, -up, reach, mask, &hit, false, body_);
    w.ground = w.grounded ? hit.shape : nullptr;
    w.steerAngle = w.steer ? steerAngle_ : 0.0f;
    if (!w.grounded) {
      w.compression = 0.0f;
      w.suspensionForce = 0.0f;
      continue;
    }
    w.contactPoint = hit.point;
    w.contactNormal = hit.normal;
    w.compression = reach - hit.distance;
    ++grounded;
    if (w.drive) ++drivenGrounded;
  }
  if (grounded == 0) return;

  const float massShare = body_->mass() / static_cast<float>(grounded);
  for (Wheel& w : wheels) {
    if (!w.grounded) {
      w.spin *= 0.98f;
      w.rotation += w.spin * dt;
      continue;
    }
    const btVector3 n = w.contactNormal;
    const btVector3 vp = body_->pointVelocity(w.contactPoint);
    // Spring and damper along the contact normal; a spring only pushes.
    const float vn = vp.dot(n);
    const float load = std::max(0.0f, w.spring * w.compression - w.damper * vn);
    w.suspensionForce = load;
    body_->addForceAtPosition(n * load, w.contactPoint);

    // Tyre frame on the ground plane.
    btVector3 fwd = forward;
    if (w.steer && steerAngle_ != 0.0f) fwd = fwd.rotate(up, steerAngle_ * SIMD_RADS_PER_DEG);
    fwd = (fwd - n * fwd.dot(n));
    if (fwd.length2() < 1e-8f) continue;
    fwd.normalize();
    const btVector3 side = n.cross(fwd);
    const float vLong = vp.dot(fwd), vLat = vp.dot(side);
    const float gripMax = w.grip * load;

    // Sideways: cancel this wheel's share of the sliding within the step.
    float fLat = -vLat * massShare / dt;
    // Along: what it takes to stop rolling within the step (for brakes and resistance).
    const float stopForce = -vLong * massShare / dt;
    float fLong = 0.0f;
    const bool locked = handbrake > 0.0f && w.drive;
    if (locked) {
      fLong = stopForce;  // locked wheel: the tyre slides, limited by grip below
    } else {
      const float resist = brake * brakeTorque / (w.radius * wheels.size()) + rollingResistance * load;
      fLong = std::clamp(stopForce, -resist, resist);
      if (w.drive && drivenGrounded > 0) fLong += torque / (w.radius * drivenGrounded);
    }
    // Friction circle.
    const float total = std::sqrt(fLat * fLat + fLong * fLong);
    if (total > gripMax && total > 0.0f) {
      const float s = gripMax / total;
      fLat *= s;
      fLong *= s;
    }
    // Tyre forces act at the height of the centre of mass: no roll or pitch from grip, which
    // keeps the body calm (cornering and launching do not rock it on its springs).
    const btVector3 com = pose.getOrigin();
    const btVector3 at = w.contactPoint + up * up.dot(com - w.contactPoint);
    body_->addForceAtPosition(side * fLat + fwd * fLong, at);
    w.spin = locked ? 0.0f : vLong / w.radius;
    w.rotation += w.spin * dt;
  }
}

}  // namespace engine
