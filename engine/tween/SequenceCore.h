#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::detail {

// A timeline of tweens and callbacks. Nested tweens capture their start values when the timeline
// first reaches them, so appended moves chain from one end to the next.
class SequenceCore final : public TweenCore {
 public:
  SequenceCore();
  bool IsSequence() const override { return true; }
  // A sequence ends silently as soon as one of its tweens has lost its target.
  bool TargetAlive() const override;

  void Insert(float at, std::shared_ptr<TweenCore> t);
  void InsertCallback(float at, std::function<void()> fn);
  void AppendInterval(float seconds);
  void PrependInterval(float seconds);
  float end() const { return end_; }
  float lastStart() const { return lastStart_; }
  bool HasChild(const TweenCore* t) const;

 protected:
  void Startup() override;
  void Apply(float) override {}
  void ApplyAt(int loop, float pos) override;

 private:
  struct Item {
    float at = 0.f;
    std::shared_ptr<TweenCore> tween;  // null for a callback
    std::function<void()> callback;
    float shown = 0.f;  // nested tween: the local time last shown
  };
  void Render(float t);
  void Rewind();

  std::vector<Item> items_;
  float end_ = 0.f;
  float lastStart_ = 0.f;
  int lastLoop_ = -1;
  float lastT_ = -1.f;
};

}  // namespace engine::detail
