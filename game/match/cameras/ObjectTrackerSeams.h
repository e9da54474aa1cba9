#pragma once
// Reads and calls of the match, the boss level and the level-end managers that the cameras and
// the bonus meter need, written so that they compile whether or not those classes carry the member
// yet: each uses the member when it exists and does the stated fallback otherwise.
#include <functional>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/rope/RopeSolver.h"
#include "game/levels/BossFightManager.h"
#include "game/levels/BossTractionSystem.h"
#include "game/levels/ToyCarLevelEndManager.h"
#include "game/match/TractionFightManager.h"

#if __has_include("game/match/cars/TractionSystemController.h")
#include "game/match/cars/TractionSystemController.h"
#endif
#if __has_include("game/levels/LevelEndGameManager.h")
#include "game/levels/LevelEndGameManager.h"
#endif

namespace camera_seams {

// The match's player car object (the car that carries the followed camera target); null when none.
template <class M = TractionFightManager>
engine::GameObject* MatchPlayerCar() {
  if constexpr (requires(M * m) { m->activePlayerTractionSystem->gameObject(); }) {
    if (M::Instance && M::Instance->activePlayerTractionSystem)
      return M::Instance->activePlayerTractionSystem->gameObject();
  }
  return nullptr;
}

// The rope solver's scene object of the match; null when none.
template <class M = TractionFightManager>
engine::GameObject* MatchRopeSolverObject() {
  if constexpr (requires(M * m) { m->ropeSolver.get(); }) {
    if (M::Instance) return M::Instance->ropeSolver.get();
  }
  return nullptr;
}

// Sets the substep count of the scene's rope solver.
inline bool SetRopeSubsteps(int n) {
  engine::Physics::Ropes().substeps = n;
  return true;
}

// Starts the 5 s bonus timer of the match's player car (or the boss level's player car).
template <class M = TractionFightManager, class B = BossFightManager>
bool StartPlayerBonusTimer() {
  if constexpr (requires(M * m) { m->activePlayerTractionSystem->isIntervalTimerEnabled = true; }) {
    if (M::Instance && M::Instance->activePlayerTractionSystem) {
      M::Instance->activePlayerTractionSystem->isIntervalTimerEnabled = true;
      return true;
    }
  }
  if constexpr (requires(B * b) { b->activePlayer->isIntervalTimerEnabled = true; }) {
    if (B::Instance && B::Instance->activePlayer) {
      B::Instance->activePlayer->isIntervalTimerEnabled = true;
      return true;
    }
  }
  return false;
}

// The toy-car level end's road pattern at world z.
template <class T = ToyCarLevelEndManager>
void SpawnLevelEndPattern(float z) {
  if constexpr (requires(T * t) { t->SpawnLevelEndPattern(z); }) {
    if (T::Instance) T::Instance->SpawnLevelEndPattern(z);
  }
  (void)z;
}

// The match's toy car, once the level-end view is reached.
template <class M = TractionFightManager>
void SpawnToyCar() {
  if constexpr (requires(M * m) { m->SpawnToyCar(); }) {
    if (M::Instance) M::Instance->SpawnToyCar();
  }
}

// Fades the engine sounds of both match cars to silence in `seconds`.
template <class M = TractionFightManager>
void FadeMatchEngineSounds(float seconds) {
  if constexpr (requires(M * m) { m->FadeEngineSounds(seconds); }) {
    if (M::Instance) M::Instance->FadeEngineSounds(seconds);
  }
  (void)seconds;
}

// The level-end walls' "slow motion starts" event: join / leave it with `fn`.
#if __has_include("game/levels/LevelEndGameManager.h")
template <class L = LevelEndGameManager>
void JoinDisableCameraFollower(const void* owner, std::function<void()> fn) {
  if constexpr (requires { L::OnDisableCameraFollower.Add(owner, fn); })
    L::OnDisableCameraFollower.Add(owner, std::move(fn));
}
template <class L = LevelEndGameManager>
void LeaveDisableCameraFollower(const void* owner) {
  if constexpr (requires { L::OnDisableCameraFollower.Remove(owner); }) L::OnDisableCameraFollower.Remove(owner);
}
#else
inline void JoinDisableCameraFollower(const void*, std::function<void()>) {}
inline void LeaveDisableCameraFollower(const void*) {}
#endif

}  // namespace camera_seams
