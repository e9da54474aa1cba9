#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Event.h"

namespace engine {

// Where a module's per-frame work runs, in frame order.
enum class LoopPhase {
  FrameStart,   // before anything else (input sampling)
  FixedStep,    // once per physics step after the scripts' FixedUpdate (tweens, physics, contacts)
  AfterUpdate,  // after Update and the routines (tweens)
  LateFrame,    // after LateUpdate (cameras settle, rendering reads the scene)
  EndOfFrame,   // after destruction and scene loads (preference commit, input reset)
};

// The frame loop: fixed steps from an accumulator, then frame updates, routines, module hooks,
// late updates, deferred destruction, scene loads and end-of-frame work.
class Engine {
 public:
  // Runs one frame of `realDeltaSeconds` of real time.
  static void Tick(double realDeltaSeconds);

  // Module hooks; lower `order` runs first within a phase.
  static uint64_t AddHook(LoopPhase phase, std::function<void()> fn, int order = 0);
  static void RemoveHook(uint64_t id);

  static void Quit();  // OnApplicationQuit on every active component, then the quit hooks
  static bool quitRequested();
  static void RequestQuit();
  static void SetFocus(bool focused);
  static void SetPause(bool paused);

  // Destroys every object, stops every routine and resets time (between tests, at shutdown).
  static void Reset();
  static inline Event<> onReset;
  static inline Event<> onQuit;
};

}  // namespace engine
