#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTarget.h"
#include "engine/tween/TweenTypes.h"
#include "engine/tween/ValueTweener.h"

namespace engine {

class Transform;

// Makes tweens. Every tween starts on its clock's next update (after its delay), reads its start
// value then, and writes exactly its end value when it completes. Transform shortcuts are linked to
// the transform's object: once it is destroyed the tween ends silently. Generic tweens are keyed by
// `target` (any pointer); an engine Object or Transform given as target links them the same way.
class Tween {
 public:
  static inline Ease defaultEase = Ease::OutQuad;

  // ---- generic value tweens ----
  template <class T>
  static TweenHandle To(TweenTarget target, std::function<T()> getter, std::function<void(T)> setter,
                        std::type_identity_t<T> end, float duration) {
    auto core = std::make_shared<detail::ValueTweener<T>>(std::move(getter), std::move(setter), end);
    return Launch(std::move(core), std::move(target), duration);
  }
  // A value from `from` to `to`, handed to `onValue` on every update.
  template <class T>
  static TweenHandle Value(TweenTarget target, T from, std::type_identity_t<T> to, float duration,
                           std::function<void(T)> onValue) {
    auto core = std::make_shared<detail::ValueTweener<T>>(nullptr, std::move(onValue), to);
    core->SetFixedStart(from);
    return Launch(std::move(core), std::move(target), duration);
  }
  static TweenHandle Float(TweenTarget target, std::function<float()> getter, std::function<void(float)> setter,
                           float end, float duration) {
    return To<float>(std::move(target), std::move(getter), std::move(setter), end, duration);
  }
  static TweenHandle Int(TweenTarget target, std::function<int()> getter, std::function<void(int)> setter, int end,
                         float duration) {
    return To<int>(std::move(target), std::move(getter), std::move(setter), end, duration);
  }
  static TweenHandle Color(TweenTarget target, std::function<::engine::Color()> getter,
                           std::function<void(::engine::Color)> setter, ::engine::Color end, float duration) {
    return To<::engine::Color>(std::move(target), std::move(getter), std::move(setter), end, duration);
  }
  // Only the alpha of a colour, towards `endAlpha` (fades).
  static TweenHandle Fade(TweenTarget target, std::function<::engine::Color()> getter,
                          std::function<void(::engine::Color)> setter, float endAlpha, float duration);

  // ---- transform shortcuts ----
  static TweenHandle Move(Transform* t, const Vector3& end, float duration);
  static TweenHandle MoveX(Transform* t, float end, float duration);
  static TweenHandle MoveY(Transform* t, float end, float duration);
  static TweenHandle MoveZ(Transform* t, float end, float duration);
  static TweenHandle LocalMove(Transform* t, const Vector3& end, float duration);
  static TweenHandle LocalMoveX(Transform* t, float end, float duration);
  static TweenHandle LocalMoveY(Transform* t, float end, float duration);
  static TweenHandle LocalMoveZ(Transform* t, float end, float duration);

  static TweenHandle Rotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
  static TweenHandle Rotate(Transform* t, const Quaternion& end, float duration);
  static TweenHandle LocalRotate(Transform* t, const Vector3& endEuler, float duration,
                                 RotateMode mode = RotateMode::Fast);
  static TweenHandle LocalRotate(Transform* t, const Quaternion& end, float duration);

  static TweenHandle Scale(Transform* t, float end, float duration);
  static TweenHandle Scale(Transform* t, const Vector3& end, float duration);
  static TweenHandle ScaleX(Transform* t, float end, float duration);
  static TweenHandle ScaleY(Transform* t, float end, float duration);
  static TweenHandle ScaleZ(Transform* t, float end, float duration);

  // Punches swing out along `punch` and back with decaying oscillations (`vibrato` per second,
  // `elasticity` 0..1 = how far each swing goes back past the start); they end at the start value.
  static TweenHandle PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                                float elasticity = 1.f);
  static TweenHandle PunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                                   float elasticity = 1.f);
  static TweenHandle PunchRotation(Transform* t, const Vector3& punchEuler, float duration, int vibrato = 10,
                                   float elasticity = 1.f);
  // Shakes jitter the local position or rotation with random directions from engine::Random and end
  // at the start value. `randomness` in degrees (0..180); `fadeOut` shrinks the swings over time.
  static TweenHandle ShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                                   float randomness = 90.f, bool fadeOut = true);
  static TweenHandle ShakePosition(Transform* t, float duration, float strength = 1.f, int vibrato = 10,
                                   float randomness = 90.f, bool fadeOut = true);
  static TweenHandle ShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                                   float randomness = 90.f, bool fadeOut = true);
  static TweenHandle ShakeRotation(Transform* t, float duration, float strength = 90.f, int vibrato = 10,
                                   float randomness = 90.f, bool fadeOut = true);
  // Travels to `end` while hopping `jumps` times `power` high along y.
  static TweenHandle Jump(Transform* t, const Vector3& end, float power, int jumps, float duration);
  static TweenHandle LocalJump(Transform* t, const Vector3& end, float power, int jumps, float duration);

  // ---- sequences ----
  static Sequence NewSequence() { return Sequence::Create(); }
  // A sequence that only waits and then calls `fn` (a timed call on a tween clock).
  static TweenHandle DelayedCall(float seconds, std::function<void()> fn);

  // ---- control ----
  // Every tween keyed by `target` (the pointer is only compared, never read).
  static int Kill(const void* target, bool complete = false);
  static int KillById(const std::string& id, bool complete = false);
  static int KillById(int id, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(const void* target);
  static int ActiveCount();

 private:
  static TweenHandle Launch(std::shared_ptr<detail::TweenCore> core, TweenTarget target, float duration);
};

}  // namespace engine
