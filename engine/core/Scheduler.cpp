/*
 * Drives routines from their first step to their end. Start stores an entry and runs it to its
 * first wait; ResumeFrame and ResumeFixed then scan the entries and advance those whose wait is
 * over. Each entry holds a stack of nested routines, of which only the innermost runs. The entry
 * list is shared state, so finished entries are just marked and get erased once no pass or Start
 * is active.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace engine {

namespace {
void SetWait(Routine::Handle h, RoutineWait w) { h.promise().wait = std::move(w); }
// Begins at 1 because Start returns 0 for an empty routine.
uint64_t g_nextRoutine = 1;
int g_depth = 0;  // nesting of resume passes; entries are compacted only at depth 0
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Seconds;
  w.until = Time::time + seconds;
  w.frame = Time::frameCount;
  SetWait(h, std::move(w));
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Realtime;
  w.until = Time::realtimeSinceStartup + seconds;
  w.frame = Time::frameCount;
  SetWait(h, std::move(w));
}
void NextFrame::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::NextFrame;
  w.frame = Time::frameCount;
  SetWait(h, std::move(w));
}
void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::FixedUpdate;
  w.fixedStep = Time::fixedStepCount;
  SetWait(h, std::move(w));
}
void WaitUntil::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Until;
  w.predicate = pred;
  w.frame = Time::frameCount;
  SetWait(h, std::move(w));
}
void WaitWhile::await_suspend(Routine::Handle h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Until;
  auto p = pred;
  // Waiting while p holds is stored as waiting until it fails, so one kind serves both.
  w.predicate = [p] { return !p(); };
  w.frame = Time::frameCount;
  SetWait(h, std::move(w));
}

struct Scheduler::Entry {
  uint64_t id = 0;
  // A weak pointer, so an entry does not prolong the life of its owner's flag.
  std::weak_ptr<ObjectState> owner;
  const void* key = nullptr;
  std::vector<Routine::Handle> stack;  // innermost last
  bool done = false;
  bool running = false;

  void Destroy() {
    // Children go before their parents, since a child may refer to locals in the parent's frame.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) it->destroy();
    stack.clear();
    done = true;
  }
};

std::vector<std::unique_ptr<Scheduler::Entry>>& Scheduler::Entries() {
  static std::vector<std::unique_ptr<Entry>> e;
  return e;
}

// Resumes the innermost routine and keeps going while children start or finish.
void Scheduler::Advance(Entry& e) {
  // While this is set, Stop and StopAll only mark the entry, because a frame must not be destroyed
  // while its code is executing.
  e.running = true;
  while (!e.done && !e.stack.empty()) {
    Routine::Handle h = e.stack.back();
    h.promise().wait = {};
    h.resume();
    if (e.done) break;  // stopped from inside
    if (h.done()) {
      h.destroy();
      e.stack.pop_back();
      if (e.stack.empty()) {
        e.done = true;
        break;
      }
      // The parent continues in the same pass, so a finished child costs no extra frame.
      continue;  // resume the parent at once
    }
    auto& w = h.promise().wait;
    if (w.kind == RoutineWait::Kind::Child) {
      // The wait stores an untyped handle; its address restores the typed one, whose promise is
      // needed.
      auto child = Routine::Handle::from_address(w.child.address());
      // The stack owns the child from here on, so the parent's wait drops its handle.
      w = {};
      e.stack.push_back(child);
      continue;
    }
    break;
  }
  e.running = false;
  // Covers a stop from inside: the frames still on the stack are destroyed now that none is
  // running.
  if (e.done) {
    for (auto it = e.stack.rbegin(); it != e.stack.rend(); ++it) it->destroy();
    e.stack.clear();
  }
}

uint64_t Scheduler::Start(const std::shared_ptr<ObjectState>& owner, const void* key, Routine r) {
  auto h = r.Release();
  if (!h) return 0;
  auto e = std::make_unique<Entry>();
  e->id = g_nextRoutine++;
  e->owner = owner;
  e->key = key;
  e->stack.push_back(h);
  // The entry is allocated separately, so this pointer holds even if the list grows during
  // Advance.
  Entry* raw = e.get();
  Entries().push_back(std::move(e));
  // Raising the depth keeps a nested pass from erasing this entry before its id is read.
  ++g_depth;
  Advance(*raw);
  --g_depth;
  return raw->id;
}

void Scheduler::Stop(uint64_t id) {
  for (auto& e : Entries())
    if (e->id == id && !e->done) {
      if (e->running) e->done = true;  // destroyed by Advance when it regains control
      else e->Destroy();
    }
}

void Scheduler::StopAll(const void* key) {
  for (auto& e : Entries())
    if (e->key == key && !e->done) {
      if (e->running) e->done = true;
      else e->Destroy();
    }
}

bool Scheduler::IsRunning(uint64_t id) {
  for (auto& e : Entries())
    if (e->id == id) return !e->done;
  return false;
}

bool Scheduler::Ready(const RoutineWait& w, bool fixedPhase) {
  using K = RoutineWait::Kind;
  // A wait begun at step 7 ends in the first fixed pass where the count is 8 or more.
  if (fixedPhase) return w.kind == K::FixedUpdate && Time::fixedStepCount > w.fixedStep;
  switch (w.kind) {
    case K::None:
    case K::NextFrame:
      return Time::frameCount > w.frame;
    case K::Seconds:
      // Even a wait of 0 seconds lasts until a later frame. The small slack absorbs rounding in
      // the time sum.
      return Time::frameCount > w.frame && Time::time >= w.until - 1e-9;
    case K::Realtime:
      return Time::frameCount > w.frame && Time::realtimeSinceStartup >= w.until - 1e-9;
    case K::Until:
      return Time::frameCount > w.frame && w.predicate && w.predicate();
    case K::FixedUpdate:
    case K::Child:
      return false;
  }
  return false;
}

void Scheduler::ResumePass(bool fixedPhase) {
  auto& entries = Entries();
  ++g_depth;
  const size_t n = entries.size();  // routines started during the pass wait for the next one
  for (size_t i = 0; i < n; ++i) {
    // Indexing is used because a routine may start another one, and the growing list would
    // invalidate iterators.
    Entry* e = entries[i].get();
    if (e->done || e->running || e->stack.empty()) continue;
    auto st = e->owner.lock();
    // A dead owner ends its routines here, without another step of their code.
    if (!st || !st->alive) {
      e->Destroy();
      continue;
    }
    if (Ready(e->stack.back().promise().wait, fixedPhase)) Advance(*e);
  }
  --g_depth;
  // Erasing inside a nested pass would shift the entries under the outer loop.
  if (g_depth == 0)
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](auto& e) { return e->done; }), entries.end());
}

void Scheduler::ResumeFrame() { ResumePass(false); }
void Scheduler::ResumeFixed() { ResumePass(true); }

void Scheduler::Clear() {
  for (auto& e : Entries()) e->Destroy();
  Entries().clear();
}

size_t Scheduler::Count() {
  size_t c = 0;
  for (auto& e : Entries())
    if (!e->done) ++c;
  return c;
}

}  // namespace engine
