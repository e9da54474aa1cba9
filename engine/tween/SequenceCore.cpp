/*
 * Keeps nested tweens and callbacks in order of start time and plays them as one tween. The
 * editing calls place items and keep `duration` equal to `end_`. In play, ApplyAt() turns a loop
 * and position into a timeline time, closes the previous pass when the loop changes, and passes
 * the time to Render(), which picks its direction by comparing with `lastT_`. Callbacks and nested
 * tweens can kill the sequence while it renders, so `killed` is tested after they run.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>

#include "engine/core/Debug.h"

namespace engine::detail {

// Any other ease would bend the timeline and so the timing of every nested tween.
SequenceCore::SequenceCore() { ease = Ease::Linear; }

void SequenceCore::Insert(float at, std::shared_ptr<TweenCore> t) {
  if (!t) return;
  at = std::max(0.f, at);
  if (t->loops < 0) {
    Debug::LogWarning("A tween with endless loops was put in a sequence; it plays once there");
    t->loops = 1;
  }
  t->inSequence = true;
  lastStart_ = at;
  // The end only grows: a 1 s tween inserted at 0.5 into a 3 s timeline leaves it at 3.
  end_ = std::max(end_, at + t->FullDuration());
  Item it;
  it.at = at;
  it.tween = std::move(t);
  // Keep the items ordered by start time, stable for equal times.
  auto pos = std::upper_bound(items_.begin(), items_.end(), at, [](float a, const Item& i) { return a < i.at; });
  items_.insert(pos, std::move(it));
  duration = end_;
}

void SequenceCore::InsertCallback(float at, std::function<void()> fn) {
  at = std::max(0.f, at);
  Item it;
  it.at = at;
  it.callback = std::move(fn);
  auto pos = std::upper_bound(items_.begin(), items_.end(), at, [](float a, const Item& i) { return a < i.at; });
  items_.insert(pos, std::move(it));
  end_ = std::max(end_, at);
  duration = end_;
}

void SequenceCore::AppendInterval(float seconds) {
  end_ += std::max(0.f, seconds);
  duration = end_;
}

void SequenceCore::PrependInterval(float seconds) {
  seconds = std::max(0.f, seconds);
  // Equal shifts keep the items sorted; `lastStart_` moves too, so a later Join() still finds its
  // partner.
  for (auto& i : items_) i.at += seconds;
  end_ += seconds;
  lastStart_ += seconds;
  duration = end_;
}

bool SequenceCore::HasChild(const TweenCore* t) const {
  return std::any_of(items_.begin(), items_.end(), [&](const Item& i) { return i.tween.get() == t; });
}

bool SequenceCore::TargetAlive() const {
  if (!TweenCore::TargetAlive()) return false;
  // Tweens that have already played count as well.
  for (const auto& i : items_)
    if (i.tween && !i.tween->TargetAlive()) return false;
  return true;
}

void SequenceCore::Startup() { duration = end_; }

void SequenceCore::Render(float t) {
  if (t >= lastT_) {
    for (size_t i = 0; i < items_.size(); ++i) {
      Item& it = items_[i];
      if (!it.tween) {
        // Fires when playback crosses the item: moving from 0.4 to 0.6 fires one at 0.5, and the
        // next frame does not. `lastT_` starts at -1, so a callback at 0 fires on the first
        // render.
        if (it.callback && (lastT_ < it.at || (lastT_ < 0.f && it.at == 0.f)) && it.at <= t) {
          auto fn = it.callback;
          fn();
          if (killed) return;
        }
        continue;
      }
      if (it.tween->killed) continue;
      const float local = std::clamp(t - it.at, 0.f, it.tween->FullDuration());
      // Leaves tweens that are still ahead unstarted, so they do not read their start values
      // early.
      if (t < it.at && !it.tween->started) continue;
      // `shown` begins at 0, so without the `started` test a tween reached exactly at its start
      // would be passed over.
      if (it.tween->started && local == it.shown) continue;
      it.shown = local;
      it.tween->GotoElapsed(local);
      if (killed) return;
    }
  } else {
    // Backwards, later items go first, so where two tweens drive the same value the earlier one
    // writes last. Callbacks do not fire in this direction.
    for (size_t i = items_.size(); i-- > 0;) {
      Item& it = items_[i];
      if (!it.tween || it.tween->killed || !it.tween->started) continue;
      const float local = std::clamp(t - it.at, 0.f, it.tween->FullDuration());
      if (local == it.shown) continue;
      it.shown = local;
      it.tween->GotoElapsed(local);
      if (killed) return;
    }
  }
  lastT_ = t;
}

void SequenceCore::Rewind() {
  for (size_t i = items_.size(); i-- > 0;) {
    Item& it = items_[i];
    if (!it.tween || it.tween->killed || !it.tween->started) continue;
    if (it.shown != 0.f) {
      it.shown = 0.f;
      it.tween->GotoElapsed(0.f);
    }
  }
}

void SequenceCore::ApplyAt(int loop, float pos) {
  const float e = EasedProgress(loop, pos);
  const float t = e == 1.f ? duration : e * duration;
  if (loop != lastLoop_) {
    // -1 marks the first pass, which has no earlier one to finish. Otherwise a frame that jumps
    // from 1.9 s into the next pass of a 2 s timeline would leave the last 0.1 s unplayed.
    if (lastLoop_ >= 0) {
      // Odd yoyo passes end at time 0, even ones at `duration`.
      const bool wasBackwards = loopType == LoopType::Yoyo && (lastLoop_ % 2) == 1;
      if (loopType == LoopType::Yoyo) {
        Render(wasBackwards ? 0.f : duration);  // finish the previous pass at its far end
      } else {
        Render(duration);
        if (killed) return;
        Rewind();
        lastT_ = -1.f;  // callbacks fire again on every pass
      }
      if (killed) return;
    }
    lastLoop_ = loop;
  }
  Render(t);
}

}  // namespace engine::detail
