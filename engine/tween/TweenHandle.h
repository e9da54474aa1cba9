#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTarget.h"
#include "engine/tween/TweenTypes.h"

namespace engine {
namespace detail {
class TweenCore;
}

// A handle to a running tween or sequence. Setters chain; every call on a handle whose tween has
// ended (completed, killed, its target destroyed) does nothing, so a kept handle is always safe.
// Set options right after creating the tween, before its first update.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  TweenHandle& SetEase(Ease e);
  TweenHandle& SetEase(Ease e, float overshoot);                // Back: overshoot; Elastic: amplitude
  TweenHandle& SetEase(Ease e, float amplitude, float period);  // Elastic
  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 = endless
  TweenHandle& SetUpdate(TweenUpdate clock);
  TweenHandle& SetUpdate(bool unscaled);     // true = unscaled time, false = scaled
  TweenHandle& SetRelative(bool on = true);  // the end value is an offset from the start value
  TweenHandle& SetId(const std::string& id);
  TweenHandle& SetId(int id);
  TweenHandle& SetTarget(TweenTarget target);  // the key Tween::Kill(target) finds it by
  TweenHandle& SetLink(const Object* o);       // also ends silently when `o` is destroyed

  TweenHandle& OnStart(std::function<void()> fn);         // when it starts, after its delay
  TweenHandle& OnUpdate(std::function<void()> fn);        // after every value change
  TweenHandle& OnStepComplete(std::function<void()> fn);  // at the end of every loop
  TweenHandle& OnComplete(std::function<void()> fn);      // once, at the end of the last loop
  TweenHandle& OnKill(std::function<void()> fn);          // when it leaves (completed or killed)

  // Ends the tween; with `complete` it jumps to its end value first and OnComplete runs.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }
  void Pause();
  void Play();
  void TogglePause();

  bool IsActive() const;   // still running or waiting for its delay
  bool IsPlaying() const;  // active and not paused
  bool IsComplete() const;
  float Duration(bool includeLoops = true) const;
  float Elapsed() const;  // seconds played, delay included
  int CompletedLoops() const;
  explicit operator bool() const { return IsActive(); }

  const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

 protected:
  detail::TweenCore* live() const;
  std::shared_ptr<detail::TweenCore> core_;
};

}  // namespace engine
