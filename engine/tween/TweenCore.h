#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTarget.h"
#include "engine/tween/TweenTypes.h"

namespace engine::detail {

// The state machine every tween and sequence shares: delay, loops, easing, callbacks. Subclasses say
// how to capture the start (Startup) and how to show one eased progress value (Apply).
class TweenCore : public std::enable_shared_from_this<TweenCore> {
 public:
  TweenCore();
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // ---- settings ----
  TweenTarget target;
  std::shared_ptr<ObjectState> link;  // extra liveness flag (SetLink)
  std::string stringId;
  int intId = 0;
  bool hasIntId = false;
  float delay = 0.f;
  float duration = 0.f;
  int loops = 1;  // -1 = endless
  LoopType loopType = LoopType::Restart;
  Ease ease;
  float overshoot = Easing::kDefaultOvershoot;
  float period = 0.f;
  TweenUpdate updateType = TweenUpdate::Scaled;
  bool relative = false;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // ---- state ----
  uint64_t uid = 0;
  bool playing = true;
  bool started = false;
  bool complete = false;
  bool killed = false;
  bool inSequence = false;
  float delayElapsed = 0.f;
  float position = 0.f;  // time into the current loop
  int completedLoops = 0;

  virtual bool IsSequence() const { return false; }
  virtual bool TargetAlive() const;
  bool Finished() const { return killed || complete; }
  float FullDuration() const;  // delay + every loop (an endless tween counts one loop)
  float Elapsed() const;       // time since creation, delay included

  // Advances a top-level tween by `dt` seconds of its clock.
  void Advance(float dt);
  // Shows the tween at `t` seconds of its own timeline, delay included (tweens inside a sequence).
  void GotoElapsed(float t);
  // Kill: with `complete` the value first jumps to its end and OnComplete runs; then OnKill.
  // A tween whose target is gone ends silently.
  void Kill(bool completeFirst);

 protected:
  virtual void Startup() = 0;           // capture the start value, work out the change
  virtual void Apply(float eased) = 0;  // show the value at eased progress `eased` of the current pass
  virtual void OnIncrement() {}         // Incremental loops: shift start and end by one change
  virtual void ResetIncrements() {}     // undo every OnIncrement
  // Shows pass `loop` at `pos` seconds into it. Sequences override this.
  virtual void ApplyAt(int loop, float pos);
  float EasedProgress(int loop, float pos) const;

 private:
  void DoStartup();
  void SyncIncrements(int loop);
  void Finish();
  int appliedIncrements_ = 0;
};

}  // namespace engine::detail
