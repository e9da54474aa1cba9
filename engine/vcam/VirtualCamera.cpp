/*
 * Keeps the list of enabled virtual cameras, chooses the live one and computes the pose each asks
 * for. UpdateState damps a base position towards the goal, aims from it, then lays noise on top.
 * The noisy result goes only into the state pose, so the wobble never feeds back into the damping.
 */
#include "engine/vcam/VirtualCamera.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Smooth noise in [-1, 1] from three incommensurate sines; `seed` decorrelates the channels.
float Wobble(float t, float seed) {
  // The weights 0.5, 0.3 and 0.2 add up to 1, which keeps the sum in range.
  return (std::sin(t * 6.2831853f + seed) * 0.5f + std::sin(t * 3.9f * 2.f + seed * 1.7f) * 0.3f +
          std::sin(t * 9.1f + seed * 2.3f) * 0.2f);
}

}  // namespace

void VirtualCamera::OnEnable() {
  // Removing before adding prevents duplicates and moves a re-enabled camera to the back, where it
  // wins ties in Live().
  all_.erase(std::remove(all_.begin(), all_.end(), this), all_.end());
  all_.push_back(this);
  snap_ = true;
}

void VirtualCamera::OnDisable() { all_.erase(std::remove(all_.begin(), all_.end(), this), all_.end()); }

void VirtualCamera::OnDestroy() { OnDisable(); }

VirtualCamera* VirtualCamera::Live() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : all_) {
    if (!c->isActiveAndEnabled()) continue;
    // With >= a later entry replaces an earlier one of equal priority.
    if (!best || c->priority >= best->priority) best = c;
  }
  return best;
}

void VirtualCamera::UpdateState(float dt) {
  Transform* self = transform();
  Vector3 goal = follow ? follow->transform()->position() + followOffset : self->position();
  if (snap_ || followDamping <= 0.f || dt <= 0.f) {
    basePosition_ = goal;
  } else {
    // Exponential approach: about 63% of the gap closes every `followDamping` seconds.
    const float k = 1.f - std::exp(-dt / followDamping);
    // With a damping of 0.5 and dt of 0.5, k is 1 - e^-1, about 0.63. The exponential makes two
    // half steps towards a fixed goal equal one full step, so the lag does not depend on frame
    // rate.
    basePosition_ = basePosition_ + (goal - basePosition_) * k;
  }
  snap_ = false;

  Quaternion rot = self->rotation();
  if (lookAt) {
    // Aimed from the position without noise, so the look-at does not cancel the wobble. When the
    // target sits on the camera there is no direction, and the object's own rotation stays.
    const Vector3 dir = lookAt->transform()->position() - basePosition_;
    if (dir.sqrMagnitude() > 1e-8f) rot = Quaternion::LookRotation(dir);
  }

  Vector3 pos = basePosition_;
  if (noise.amplitudeGain != 0.f) {
    noiseTime_ += dt * noise.frequencyGain * noise.baseFrequency;
    const float a = noise.amplitudeGain;
    const Vector3 p{Wobble(noiseTime_, 0.3f) * noise.positionAmplitude.x,
                    Wobble(noiseTime_, 1.9f) * noise.positionAmplitude.y,
                    Wobble(noiseTime_, 4.1f) * noise.positionAmplitude.z};
    const Vector3 r{Wobble(noiseTime_, 2.6f) * noise.rotationAmplitude.x,
                    Wobble(noiseTime_, 5.3f) * noise.rotationAmplitude.y,
                    Wobble(noiseTime_, 0.8f) * noise.rotationAmplitude.z};
    // The offset is turned by the rotation before its own noise is added, so the position
    // amplitudes act along the camera's axes.
    pos = pos + rot * (p * a);
    rot = rot * Quaternion::Euler(r * a);
  }
  statePosition_ = pos;
  stateRotation_ = rot;
  // The virtual camera's own object shows where it stands (so it can be inspected and parented).
  if (follow) self->SetPosition(basePosition_);
}

}  // namespace engine
