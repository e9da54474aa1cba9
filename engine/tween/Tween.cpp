/*
 * Holds the shared launch step, two composed tweens and the control calls. Launch() gives a core
 * its target and duration, registers it with TweenManager and wraps it in a handle. Fade() builds
 * on the generic float tween and DelayedCall() on a sequence, while the control calls forward to
 * TweenManager.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenCore.h"

namespace engine {

TweenHandle Tween::Launch(std::shared_ptr<detail::TweenCore> core, TweenTarget target, float duration) {
  core->target = std::move(target);
  // Negative and NaN durations both become 0.
  core->duration = duration > 0.f ? duration : 0.f;
  TweenManager::Add(core);
  return TweenHandle(std::move(core));
}

TweenHandle Tween::Fade(TweenTarget target, std::function<::engine::Color()> getter,
                        std::function<void(::engine::Color)> setter, float endAlpha, float duration) {
  auto get = std::move(getter);
  auto set = std::move(setter);
  return To<float>(
      std::move(target), [get] { return get ? get().a : 0.f; },
      [get, set](float a) {
        if (!set) return;
        ::engine::Color c = get ? get() : ::engine::Color{};
        // Only alpha is replaced in a freshly read colour, so changes made to the other channels
        // during the fade survive.
        c.a = a;
        set(c);
      },
      endAlpha, duration);
}

TweenHandle Tween::DelayedCall(float seconds, std::function<void()> fn) {
  Sequence s = NewSequence();
  s.AppendInterval(seconds);
  // The callback lands at the timeline's end, right after the wait.
  s.AppendCallback(std::move(fn));
  return s;
}

int Tween::Kill(const void* target, bool complete) { return TweenManager::KillTarget(target, complete); }
int Tween::KillById(const std::string& id, bool complete) { return TweenManager::KillId(id, complete); }
int Tween::KillById(int id, bool complete) { return TweenManager::KillId(id, complete); }
int Tween::KillAll(bool complete) { return TweenManager::KillAll(complete); }
bool Tween::IsTweening(const void* target) { return target && TweenManager::CountTarget(target) > 0; }
int Tween::ActiveCount() { return TweenManager::ActiveCount(); }

}  // namespace engine
