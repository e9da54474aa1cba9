#pragma once
#include <functional>

#include "engine/tween/TweenHandle.h"

namespace engine {

namespace detail {
class SequenceCore;
}

// A timeline of tweens, intervals and callbacks that plays as one tween (loops, delay, callbacks,
// kill). A tween put in a sequence is owned by it: the sequence plays it, and it no longer runs or
// is killed on its own. Build the whole sequence in the frame it is made.
class Sequence : public TweenHandle {
 public:
  Sequence() = default;
  static Sequence Create();

  Sequence& Append(const TweenHandle& t);  // after everything so far
  Sequence& Join(const TweenHandle& t);    // together with the last appended or inserted
  Sequence& Insert(float atSeconds, const TweenHandle& t);
  Sequence& Prepend(const TweenHandle& t);  // before everything, shifting the rest
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

 private:
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : TweenHandle(std::move(core)) {}
  detail::SequenceCore* seq() const;
  bool Adoptable(const TweenHandle& t) const;
};

}  // namespace engine
