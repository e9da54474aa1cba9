#pragma once
#include <functional>
#include <utility>

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenValueTraits.h"

namespace engine::detail {

// A tween of one value read and written through a getter and a setter. The start value is read when
// the tween starts (after its delay); progress 0 shows the start and 1 the end, both exactly.
template <class T>
class ValueTweener final : public TweenCore {
 public:
  using Traits = TweenValueTraits<T>;
  ValueTweener(std::function<T()> getter, std::function<void(T)> setter, T end)
      : getter_(std::move(getter)), setter_(std::move(setter)), endParam_(end) {}

  // A tween with a fixed start (value tweens with a callback); no getter needed.
  void SetFixedStart(T from) {
    fixedStart_ = true;
    startParam_ = from;
  }

 protected:
  void Startup() override {
    start0_ = fixedStart_ ? startParam_ : (getter_ ? getter_() : T{});
    end0_ = relative ? Traits::Add(start0_, endParam_) : endParam_;
    start_ = start0_;
    end_ = end0_;
  }
  void Apply(float e) override {
    if (!setter_) return;
    if (e == 1.f) {
      setter_(end_);
    } else if (e == 0.f) {
      setter_(start_);
    } else {
      setter_(Traits::Lerp(start_, end_, e));
    }
  }
  void OnIncrement() override {
    T nextEnd = Traits::Step(start_, end_, end_);
    start_ = end_;
    end_ = nextEnd;
  }
  void ResetIncrements() override {
    start_ = start0_;
    end_ = end0_;
  }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T endParam_;
  T startParam_{};
  bool fixedStart_ = false;
  T start0_{}, end0_{}, start_{}, end_{};
};

}  // namespace engine::detail
