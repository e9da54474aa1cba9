/*
 * Moves the real camera to the live virtual camera's pose, easing over when the live one changes.
 * Each update first advances the enabled virtual cameras, then picks the live one, so the pose it
 * reads is already this frame's. With no live camera the object stays where it is.
 */
#include "engine/vcam/CameraBrain.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

void CameraBrain::LateUpdate() { ManualUpdate(ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime); }

void CameraBrain::ManualUpdate(float dt) {
  // Copy: a camera may disable itself from inside its update.
  const std::vector<VirtualCamera*> cams = VirtualCamera::All();
  for (VirtualCamera* c : cams)
    if (c->isActiveAndEnabled()) c->UpdateState(dt);

  VirtualCamera* live = VirtualCamera::Live();
  if (!live) return;
  Transform* self = transform();
  Camera* lens = GetComponent<Camera>();
  if (live != live_.get()) {
    const bool hadLive = static_cast<bool>(live_);
    live_ = live;
    if (hadLive && defaultBlend > 0.f) {
      // The blend starts from the object's present pose, not the old camera's, so a switch in the
      // middle of a blend continues without a jump.
      blendFromPos_ = self->position();
      blendFromRot_ = self->rotation();
      blendFromFov_ = lens ? lens->fieldOfView : live->fieldOfView;
      blendTime_ = 0.f;
      blendDuration_ = defaultBlend;
    } else {
      blendTime_ = blendDuration_ = 0.f;
    }
  }

  Vector3 pos = live->statePosition();
  Quaternion rot = live->stateRotation();
  float fov = live->fieldOfView;
  if (blendTime_ < blendDuration_) {
    blendTime_ += dt;
    float t = blendDuration_ > 0.f ? blendTime_ / blendDuration_ : 1.f;
    if (t > 1.f) t = 1.f;
    // For example, 0.5 s into a 2 s blend t is 0.25, which eases to 0.0625 * 2.5 = 0.156. The end
    // point is the live camera's current pose, so the blend follows it as it moves.
    t = t * t * (3.f - 2.f * t);  // ease in-out
    pos = Vector3::LerpUnclamped(blendFromPos_, pos, t);
    rot = Quaternion::Slerp(blendFromRot_, rot, t);
    fov = blendFromFov_ + (fov - blendFromFov_) * t;
  }
  self->SetPositionAndRotation(pos, rot);
  if (lens) lens->fieldOfView = fov;
}

}  // namespace engine
