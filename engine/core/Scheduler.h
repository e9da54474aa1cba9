#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

// Runs the routines and timed calls of all components. Routines resume after the frame's updates
// (waits for frames, seconds and predicates) or after a physics step (WaitForFixedUpdate).
class Scheduler {
 public:
  // Starts a routine for an owner (its liveness flag and a key to stop it by); runs it to its first wait.
  static uint64_t Start(const std::shared_ptr<ObjectState>& owner, const void* key, Routine r);
  static void Stop(uint64_t id);
  static void StopAll(const void* key);
  static bool IsRunning(uint64_t id);
  static void ResumeFrame();
  static void ResumeFixed();
  static void Clear();
  static size_t Count();

 private:
  struct Entry;
  static void Advance(Entry& e);
  static void ResumePass(bool fixedPhase);
  static bool Ready(const RoutineWait& w, bool fixedPhase);
  static std::vector<std::unique_ptr<Entry>>& Entries();
};

}  // namespace engine
