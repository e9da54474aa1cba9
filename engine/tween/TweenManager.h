#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "engine/tween/TweenTypes.h"

namespace engine {
namespace detail {
class TweenCore;
}

// Owns the running tweens. It registers itself on the frame loop the first time a tween is made:
// scaled and unscaled tweens advance in the AfterUpdate phase, physics tweens in every FixedStep;
// Engine::Reset drops every tween without running callbacks.
class TweenManager {
 public:
  static void Add(std::shared_ptr<detail::TweenCore> t);
  // Advances every tween on `clock` by `dt` seconds (the frame loop calls this; tests and
  // benchmarks may too).
  static void Update(TweenUpdate clock, float dt);

  static int KillTarget(const void* key, bool complete);
  static int KillId(const std::string& id, bool complete);
  static int KillId(int id, bool complete);
  static int KillAll(bool complete);
  static void Clear();  // drops everything silently

  static int ActiveCount();  // running top-level tweens and sequences
  static int CountTarget(const void* key);
  static void EnsureHooks();
};

}  // namespace engine
