/*
 * Runs a tween from its delay through its loops to its end, leaving the capture and display of
 * values to virtual hooks. Advance adds up time step by step, while GotoElapsed jumps to an
 * absolute time and may go backwards. Both start the tween on first need through DoStartup, align
 * incremental shifts with SyncIncrements, show the value with ApplyAt and then fire onUpdate.
 * Callbacks may kill the tween, so its state is checked again before more values are shown, and
 * shared_from_this needs a shared_ptr owner.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>

#include "engine/tween/Tween.h"

namespace engine::detail {

namespace {
// Calls a callback held by the tween; the callback may kill or even drop the tween, so keep it alive.
void Fire(const std::shared_ptr<TweenCore>& self, std::function<void()> TweenCore::*which) {
  auto fn = (*self).*which;
  if (fn) fn();
}
}  // namespace

TweenCore::TweenCore() : ease(Tween::defaultEase) {}

bool TweenCore::TargetAlive() const { return target.alive() && (!link || link->alive); }

float TweenCore::FullDuration() const { return delay + duration * static_cast<float>(loops < 0 ? 1 : loops); }

float TweenCore::Elapsed() const {
  if (complete) return FullDuration();
  return std::min(delayElapsed, delay) + duration * static_cast<float>(completedLoops) + position;
}

float TweenCore::EasedProgress(int loop, float pos) const {
  // Odd Yoyo passes are flipped before easing, so they retrace the same curve: duration 2, loop 1,
  // pos 0.5 gives 0.25, then 0.75.
  const bool backwards = loopType == LoopType::Yoyo && (loop % 2) == 1;
  float raw = duration > 0.f ? pos / duration : 1.f;
  if (backwards) raw = 1.f - raw;
  return Easing::Evaluate(ease, raw, overshoot, period);
}

void TweenCore::ApplyAt(int loop, float pos) { Apply(EasedProgress(loop, pos)); }

void TweenCore::DoStartup() {
  started = true;
  Startup();
  auto self = shared_from_this();
  Fire(self, &TweenCore::onStart);
}

void TweenCore::SyncIncrements(int loop) {
  if (loopType != LoopType::Incremental) return;
  // Shifts can't be undone singly, so going back to an earlier pass resets them all and replays up
  // to `loop`.
  if (loop < appliedIncrements_) {
    ResetIncrements();
    appliedIncrements_ = 0;
  }
  while (appliedIncrements_ < loop) {
    OnIncrement();
    ++appliedIncrements_;
  }
}

void TweenCore::Finish() {
  auto self = shared_from_this();
  // The value shown is that of the last pass, index loops - 1, though completedLoops becomes
  // loops; with 3 loops, pass 2 is shown at its end.
  const int last = loops < 0 ? completedLoops : loops - 1;
  if (loops >= 0) completedLoops = loops;
  SyncIncrements(last);
  position = duration;
  ApplyAt(last, duration);
  Fire(self, &TweenCore::onUpdate);
  if (killed) return;
  complete = true;
  Fire(self, &TweenCore::onStepComplete);
  Fire(self, &TweenCore::onComplete);
  // A callback above may have called Kill, which already fired onKill; this check keeps it from
  // firing twice.
  if (!killed) {
    killed = true;
    Fire(self, &TweenCore::onKill);
  }
}

void TweenCore::Advance(float dt) {
  if (Finished()) return;
  if (!TargetAlive()) {
    killed = true;  // the target is gone: stop without touching it
    return;
  }
  if (!playing) return;
  auto self = shared_from_this();
  if (delayElapsed < delay) {
    delayElapsed += dt;
    if (delayElapsed < delay) return;
    // Time left after the delay goes into the first pass: delay 1, elapsed 0.9 and dt 0.3 leave
    // about 0.2.
    dt = delayElapsed - delay;
    delayElapsed = delay;
  }
  if (!started) {
    DoStartup();
    if (Finished() || !TargetAlive()) return;
  }
  if (duration <= 0.f) {
    Finish();
    return;
  }
  position += dt;
  if (loops < 0 && position > duration * 64.f) position = std::fmod(position, duration);  // a huge frame
  // One step may cross several passes: duration 1 at position 2.25 fires onStepComplete twice and
  // leaves 0.25, unless the last loop ends first.
  while (position >= duration) {
    if (loops >= 0 && completedLoops + 1 >= loops) {
      Finish();
      return;
    }
    ++completedLoops;
    position -= duration;
    SyncIncrements(completedLoops);
    Fire(self, &TweenCore::onStepComplete);
    if (Finished() || !TargetAlive()) return;
  }
  ApplyAt(completedLoops, position);
  Fire(self, &TweenCore::onUpdate);
}

void TweenCore::GotoElapsed(float t) {
  if (!TargetAlive()) return;
  auto self = shared_from_this();
  if (t < delay) {
    if (started) {
      SyncIncrements(0);
      ApplyAt(0, 0.f);
      complete = false;
    }
    return;
  }
  if (!started) {
    DoStartup();
    if (killed || !TargetAlive()) return;
  }
  const int n = loops < 0 ? 1 : std::max(loops, 1);
  float local = t - delay;
  int loop;
  float pos;
  bool atEnd;
  if (duration <= 0.f) {
    loop = n - 1;
    pos = 0.f;
    atEnd = true;
  } else {
    // With delay 1, duration 2 and 3 loops, t = 6 gives loop 2, pos 1; t = 7 gives loop 3, which
    // is clamped to the end of pass 2.
    loop = static_cast<int>(std::floor(local / duration));
    pos = local - static_cast<float>(loop) * duration;
    atEnd = loop >= n || (loop == n - 1 && pos >= duration);
    if (atEnd) {
      loop = n - 1;
      pos = duration;
    }
  }
  SyncIncrements(loop);
  completedLoops = loop;
  position = pos;
  ApplyAt(loop, pos);
  Fire(self, &TweenCore::onUpdate);
  // onComplete fires on arrival at the end, not while staying there; moving back clears the flag,
  // and killed stays unset so a sequence can rewind.
  if (atEnd && !complete) {
    complete = true;
    Fire(self, &TweenCore::onComplete);
  } else if (!atEnd) {
    complete = false;
  }
}

void TweenCore::Kill(bool completeFirst) {
  if (killed) return;
  if (!TargetAlive()) {
    killed = true;
    return;
  }
  auto self = shared_from_this();
  if (completeFirst && !complete) {
    if (!started) {
      delayElapsed = delay;
      DoStartup();
      if (killed || !TargetAlive()) return;
    }
    Finish();  // fires OnComplete and OnKill
    return;
  }
  killed = true;
  Fire(self, &TweenCore::onKill);
}

}  // namespace engine::detail
