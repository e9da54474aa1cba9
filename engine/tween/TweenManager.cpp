/*
 * Keeps the top-level tweens in one shared state and advances them from frame loop hooks, by
 * clock. While a pass runs, new tweens wait in pending and ended ones stay in active, so the list
 * being walked doesn't change; Compact merges and prunes once the outermost pass is over. The kill
 * calls share KillWhere, which collects matches before any callback runs.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenCore.h"

namespace engine {

namespace {
using CorePtr = std::shared_ptr<detail::TweenCore>;

struct State {
  std::vector<CorePtr> active;
  std::vector<CorePtr> pending;  // made while an update pass runs; join after it
  // A depth count rather than a flag, because a callback inside a pass may start another kill or
  // update.
  int updating = 0;
  bool hooked = false;
  uint64_t nextUid = 1;
};
State& S() {
  static State s;
  return s;
}

// A tween taken into a sequence counts as gone here, since it is no longer advanced as a top-level
// tween.
bool Gone(const CorePtr& t) { return t->killed || t->inSequence; }

void Compact() {
  auto& s = S();
  // Erasing during a pass would shift the indices Update is walking, so nested calls leave the
  // work to the outermost one.
  if (s.updating > 0) return;
  s.active.erase(std::remove_if(s.active.begin(), s.active.end(), Gone), s.active.end());
  for (auto& p : s.pending)
    if (!Gone(p)) s.active.push_back(std::move(p));
  s.pending.clear();
}

// Runs fn on every live top-level tween matching pred; a snapshot, since callbacks may add or kill.
int KillWhere(const std::function<bool(const detail::TweenCore&)>& pred, bool complete) {
  auto& s = S();
  std::vector<CorePtr> hit;
  for (auto* list : {&s.active, &s.pending})
    for (auto& t : *list)
      if (!Gone(t) && pred(*t)) {
        if (t->TargetAlive()) {
          hit.push_back(t);
        } else {
          t->killed = true;  // its target is gone: drop it without callbacks
        }
      }
  // Raising the count makes tweens created by the kill callbacks go to pending and holds back
  // nested compaction until all matches are done.
  ++s.updating;
  for (auto& t : hit) t->Kill(complete);
  --s.updating;
  Compact();
  return static_cast<int>(hit.size());
}
}  // namespace

void TweenManager::EnsureHooks() {
  auto& s = S();
  if (s.hooked) return;
  s.hooked = true;
  // The clocks run one after the other, each with its own Compact, so an unscaled tween created in
  // the scaled pass can already advance in the same frame.
  Engine::AddHook(LoopPhase::AfterUpdate, [] {
    Update(TweenUpdate::Scaled, Time::deltaTime);
    Update(TweenUpdate::Unscaled, Time::unscaledDeltaTime);
  });
  Engine::AddHook(LoopPhase::FixedStep, [] { Update(TweenUpdate::Physics, Time::fixedDeltaTime); });
  Engine::onReset.Add(&S(), [] { Clear(); });
}

void TweenManager::Add(CorePtr t) {
  if (!t) return;
  EnsureHooks();
  auto& s = S();
  // Numbering starts at 1, so a uid of 0 marks a core that was never added.
  t->uid = s.nextUid++;
  (s.updating > 0 ? s.pending : s.active).push_back(std::move(t));
}

void TweenManager::Update(TweenUpdate clock, float dt) {
  auto& s = S();
  ++s.updating;
  const size_t n = s.active.size();
  for (size_t i = 0; i < n; ++i) {
    CorePtr t = s.active[i];  // a callback may kill it or clear the manager
    if (t->updateType != clock || Gone(t)) continue;
    t->Advance(dt);
    if (s.active.size() < n) break;  // cleared from a callback
  }
  --s.updating;
  Compact();
}

int TweenManager::KillTarget(const void* key, bool complete) {
  // Tweens without a target have a null key, so a null search would otherwise match all of them.
  if (!key) return 0;
  return KillWhere([key](const detail::TweenCore& t) { return t.target.key == key; }, complete);
}

int TweenManager::KillId(const std::string& id, bool complete) {
  return KillWhere([&id](const detail::TweenCore& t) { return !t.stringId.empty() && t.stringId == id; }, complete);
}

int TweenManager::KillId(int id, bool complete) {
  return KillWhere([id](const detail::TweenCore& t) { return t.hasIntId && t.intId == id; }, complete);
}

int TweenManager::KillAll(bool complete) {
  return KillWhere([](const detail::TweenCore&) { return true; }, complete);
}

void TweenManager::Clear() {
  auto& s = S();
  // Tweens are flagged directly instead of through Kill, so no onComplete or onKill runs.
  for (auto* list : {&s.active, &s.pending})
    for (auto& t : *list) t->killed = true;
  // Keep the objects alive until no update pass is using them.
  if (s.updating == 0) {
    s.active.clear();
    s.pending.clear();
  }
}

// Paused and delayed tweens count too, as do those in pending; tweens with a dead target don't,
// even before they are removed.
int TweenManager::ActiveCount() {
  auto& s = S();
  int n = 0;
  for (auto* list : {&s.active, &s.pending})
    for (auto& t : *list)
      if (!Gone(t) && t->TargetAlive()) ++n;
  return n;
}

int TweenManager::CountTarget(const void* key) {
  auto& s = S();
  int n = 0;
  for (auto* list : {&s.active, &s.pending})
    for (auto& t : *list)
      if (!Gone(t) && t->TargetAlive() && t->target.key == key) ++n;
  return n;
}

}  // namespace engine
