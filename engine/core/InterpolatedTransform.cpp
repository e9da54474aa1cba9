#include "engine/core/InterpolatedTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
std::vector<InterpolatedTransform*>& Live() {
  static std::vector<InterpolatedTransform*> v;
  return v;
}

void EnsureHooks() {
  static bool added = false;
  if (added) return;
  added = true;
  // Hooks outlive scenes and engine resets; they walk whatever is live. Placing a transform never
  // enables or disables a component, so the list stays as it is while they walk it.
  Engine::AddHook(
      LoopPhase::FrameStart,
      [] {
        for (InterpolatedTransform* t : Live()) t->RestoreStepPose();
      },
      -1000);
  Engine::AddHook(
      LoopPhase::FixedStep,
      [] {
        for (InterpolatedTransform* t : Live()) t->RecordStepPose();
      },
      1000);
  Engine::AddHook(
      LoopPhase::AfterUpdate,
      [] {
        for (InterpolatedTransform* t : Live()) t->ShowBetweenSteps(Time::fixedStepAlpha);
      },
      1000);
}

bool Same(const Vector3& a, const Vector3& b) {
  return std::fabs(a.x - b.x) <= 1e-5f && std::fabs(a.y - b.y) <= 1e-5f && std::fabs(a.z - b.z) <= 1e-5f;
}
bool Same(const Quaternion& a, const Quaternion& b) {
  return std::fabs(std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) - 1.f) <= 1e-6f;
}
}  // namespace

void InterpolatedTransform::OnEnable() {
  EnsureHooks();
  valid_ = false;
  shown_ = false;
  auto& v = Live();
  if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void InterpolatedTransform::OnDisable() {
  RestoreStepPose();
  auto& v = Live();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void InterpolatedTransform::OnDestroy() {
  auto& v = Live();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void InterpolatedTransform::Snap() {
  curPos_ = prevPos_ = transform()->position();
  curRot_ = prevRot_ = transform()->rotation();
  valid_ = true;
}

void InterpolatedTransform::RestoreStepPose() {
  if (!shown_) return;
  shown_ = false;
  Transform* t = transform();
  if (Same(t->position(), shownPos_) && Same(t->rotation(), shownRot_)) t->SetPositionAndRotation(curPos_, curRot_);
  else Snap();  // moved after it was shown: it stays where it was put
}

void InterpolatedTransform::RecordStepPose() {
  if (!valid_) {
    Snap();
    return;
  }
  prevPos_ = curPos_;
  prevRot_ = curRot_;
  curPos_ = transform()->position();
  curRot_ = transform()->rotation();
}

void InterpolatedTransform::ShowBetweenSteps(float alpha) {
  Transform* t = transform();
  if (!valid_ || !Same(t->position(), curPos_) || !Same(t->rotation(), curRot_)) {
    // Moved outside the step (or new): shown where it is, interpolated again from the next step.
    Snap();
    return;
  }
  const float a = std::clamp(alpha, 0.f, 1.f);
  shownPos_ = Vector3::LerpUnclamped(prevPos_, curPos_, a);
  shownRot_ = Quaternion::Slerp(prevRot_, curRot_, a);
  t->SetPositionAndRotation(shownPos_, shownRot_);
  // What the transform reads back may differ in the last bits from what was written.
  shownPos_ = t->position();
  shownRot_ = t->rotation();
  shown_ = true;
}

}  // namespace engine
