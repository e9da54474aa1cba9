// Transform shortcuts of Tween.
#include "engine/core/Transform.h"
#include "engine/tween/OffsetTweener.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace {
using Channel = detail::OffsetTweener::Channel;

// Shared builder of the punch and shake tweens. The generator is stored in the tweener rather than
// run here, and ownership is shared between the manager and the returned handle.
TweenHandle Offset(Transform* t, Channel ch, detail::OffsetTweener::Generator gen, float duration) {
  // An empty handle is returned for null, so chained setters after the call still work and do
  // nothing.
  if (!t) return {};
  auto core = std::make_shared<detail::OffsetTweener>(t, ch, std::move(gen));
  // The target ties the tween to the transform's game object: once that is destroyed, the core
  // stops before touching the raw pointer.
  core->target = TweenTarget(t);
  // A zero or negative duration becomes 0, which the core treats as finishing on its first advance
  // after the delay.
  core->duration = duration > 0.f ? duration : 0.f;
  TweenManager::Add(core);
  return TweenHandle(core);
}

// Takes the vector by value, so the caller's copy stays unchanged: (1, 2, 3) with axis 1 and value
// 5 gives (1, 5, 3).
Vector3 WithAxis(Vector3 v, int axis, float value) {
  v[axis] = value;
  return v;
}
}  // namespace

TweenHandle Tween::Move(Transform* t, const Vector3& end, float duration) {
  if (!t) return {};
  // The lambdas capture the raw pointer, not the transform's life, so they must not run after it
  // is destroyed.
  return To<Vector3>(
      t, [t] { return t->position(); }, [t](Vector3 p) { t->SetPosition(p); }, end, duration);
}

// Tweens one component as a float. The setter reads the whole vector afresh and replaces a single
// axis, so tweens on other axes, or code moving them, can run at the same time without being
// overwritten.
static TweenHandle MoveAxis(Transform* t, int axis, float end, float duration, bool local) {
  if (!t) return {};
  // Reading and writing must use the same space; mixing local and world values would make a
  // parented transform jump.
  if (local) {
    return Tween::To<float>(
        t, [t, axis] { return t->localPosition()[axis]; },
        [t, axis](float v) { t->SetLocalPosition(WithAxis(t->localPosition(), axis, v)); }, end, duration);
  }
  return Tween::To<float>(
      t, [t, axis] { return t->position()[axis]; },
      [t, axis](float v) { t->SetPosition(WithAxis(t->position(), axis, v)); }, end, duration);
}

// The index passed on is 0 for X, 1 for Y and 2 for Z, and the last argument picks local or world
// space.
TweenHandle Tween::MoveX(Transform* t, float end, float duration) { return MoveAxis(t, 0, end, duration, false); }
TweenHandle Tween::MoveY(Transform* t, float end, float duration) { return MoveAxis(t, 1, end, duration, false); }
TweenHandle Tween::MoveZ(Transform* t, float end, float duration) { return MoveAxis(t, 2, end, duration, false); }
TweenHandle Tween::LocalMoveX(Transform* t, float end, float duration) { return MoveAxis(t, 0, end, duration, true); }
TweenHandle Tween::LocalMoveY(Transform* t, float end, float duration) { return MoveAxis(t, 1, end, duration, true); }
TweenHandle Tween::LocalMoveZ(Transform* t, float end, float duration) { return MoveAxis(t, 2, end, duration, true); }

TweenHandle Tween::LocalMove(Transform* t, const Vector3& end, float duration) {
  if (!t) return {};
  return To<Vector3>(
      t, [t] { return t->localPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); }, end, duration);
}

// Works on whole orientations in world space, so there are no separate angles that could turn past
// a full circle; the Euler overload with FastBeyond360 covers that.
TweenHandle Tween::Rotate(Transform* t, const Quaternion& end, float duration) {
  if (!t) return {};
  return To<Quaternion>(
      t, [t] { return t->rotation(); }, [t](Quaternion q) { t->SetRotation(q); }, end, duration);
}

TweenHandle Tween::LocalRotate(Transform* t, const Quaternion& end, float duration) {
  if (!t) return {};
  return To<Quaternion>(
      t, [t] { return t->localRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); }, end, duration);
}

TweenHandle Tween::Rotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode) {
  if (!t) return {};
  // Converting to a quaternion drops full turns: 370 degrees about one axis ends up as the
  // orientation of 10 degrees.
  if (mode == RotateMode::Fast) return Rotate(t, Quaternion::Euler(endEuler), duration);
  // The three angles are tweened as plain numbers, so going from 0 to 370 really turns 370
  // degrees. The start is whatever eulerAngles reports, which sets the distance travelled.
  return To<Vector3>(
      t, [t] { return t->eulerAngles(); }, [t](Vector3 e) { t->SetEulerAngles(e); }, endEuler, duration);
}

TweenHandle Tween::LocalRotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode) {
  if (!t) return {};
  // The same split as in the world space overload: Fast goes through the quaternion version, the
  // other mode tweens the raw local angles.
  if (mode == RotateMode::Fast) return LocalRotate(t, Quaternion::Euler(endEuler), duration);
  return To<Vector3>(
      t, [t] { return t->localEulerAngles(); }, [t](Vector3 e) { t->SetLocalEulerAngles(e); }, endEuler, duration);
}

// One factor is spread over the three axes, so 2 ends at (2, 2, 2) whatever the proportions were
// at the start.
TweenHandle Tween::Scale(Transform* t, float end, float duration) { return Scale(t, Vector3{end, end, end}, duration); }

TweenHandle Tween::Scale(Transform* t, const Vector3& end, float duration) {
  if (!t) return {};
  return To<Vector3>(
      t, [t] { return t->localScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, end, duration);
}

// Like MoveAxis, it rereads the scale on each write, so ScaleX and ScaleY can overlap on one
// transform.
static TweenHandle ScaleAxis(Transform* t, int axis, float end, float duration) {
  if (!t) return {};
  return Tween::To<float>(
      t, [t, axis] { return t->localScale()[axis]; },
      [t, axis](float v) { t->SetLocalScale(WithAxis(t->localScale(), axis, v)); }, end, duration);
}
TweenHandle Tween::ScaleX(Transform* t, float end, float duration) { return ScaleAxis(t, 0, end, duration); }
TweenHandle Tween::ScaleY(Transform* t, float end, float duration) { return ScaleAxis(t, 1, end, duration); }
TweenHandle Tween::ScaleZ(Transform* t, float end, float duration) { return ScaleAxis(t, 2, end, duration); }

TweenHandle Tween::PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
  // The generator captures by value, which copies the vector behind the `punch` reference; it
  // outlives this call, so capturing by reference would leave it dangling.
  return Offset(
      t, Channel::LocalScale, [=] { return detail::OffsetTweener::PunchPath(punch, duration, vibrato, elasticity); },
      duration);
}

TweenHandle Tween::PunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
  // Uses the local position channel, so the punch is given in the parent's space and follows a
  // moving parent.
  return Offset(
      t, Channel::LocalPosition, [=] { return detail::OffsetTweener::PunchPath(punch, duration, vibrato, elasticity); },
      duration);
}

TweenHandle Tween::PunchRotation(Transform* t, const Vector3& punchEuler, float duration, int vibrato,
                                 float elasticity) {
  // The punch vector holds Euler angles here, and the path is built by the same PunchPath as for
  // position and scale.
  return Offset(
      t, Channel::LocalRotation,
      [=] { return detail::OffsetTweener::PunchPath(punchEuler, duration, vibrato, elasticity); }, duration);
}

TweenHandle Tween::ShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                                 bool fadeOut) {
  // Strength is given per axis, so a zero component can keep an axis out of the shake. The path is
  // made by ShakePath when the tweener calls the generator.
  return Offset(
      t, Channel::LocalPosition,
      [=] { return detail::OffsetTweener::ShakePath(strength, duration, vibrato, randomness, fadeOut); }, duration);
}

TweenHandle Tween::ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                                 bool fadeOut) {
  // The single strength becomes the same value on each axis, so 0.5 turns into (0.5, 0.5, 0.5).
  return ShakePosition(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

TweenHandle Tween::ShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                                 bool fadeOut) {
  // Differs from ShakePosition in its channel alone; the strength components then act as rotation
  // offsets.
  return Offset(
      t, Channel::LocalRotation,
      [=] { return detail::OffsetTweener::ShakePath(strength, duration, vibrato, randomness, fadeOut); }, duration);
}

TweenHandle Tween::ShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness,
                                 bool fadeOut) {
  return ShakeRotation(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

// Follows the same steps as Offset but with a JumpTweener, which gets the end point, power and
// jump count directly instead of a generator. Target and duration are set before Add, so the
// manager never holds a half-configured core.
static TweenHandle JumpImpl(Transform* t, const Vector3& end, float power, int jumps, float duration, bool local) {
  if (!t) return {};
  auto core = std::make_shared<detail::JumpTweener>(t, end, power, jumps, local);
  core->target = TweenTarget(t);
  core->duration = duration > 0.f ? duration : 0.f;
  TweenManager::Add(core);
  return TweenHandle(core);
}

TweenHandle Tween::Jump(Transform* t, const Vector3& end, float power, int jumps, float duration) {
  // The final false selects world space, so `end` is a world position; LocalJump passes true and
  // takes `end` relative to the parent.
  return JumpImpl(t, end, power, jumps, duration, false);
}

TweenHandle Tween::LocalJump(Transform* t, const Vector3& end, float power, int jumps, float duration) {
  return JumpImpl(t, end, power, jumps, duration, true);
}

}  // namespace engine
