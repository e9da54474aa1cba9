/*
 * Advances animators through their named states, once per frame while they are enabled. Step moves
 * the state's clock, fires the events it passed, calls the sample callback and then lets
 * TryTransition take at most one transition, whose Enter restarts the clock. Setters and
 * conditions meet in a parameter table keyed by name hash. OnEnable and OnDisable keep a shared
 * list that the frame hook walks. Callbacks may destroy the animator or switch its state, so Step
 * and FireEvents check for that after calling out.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
// Holds raw pointers and owns nothing, so an animator must leave the list before it dies.
std::vector<Animator*>& Running() {
  static std::vector<Animator*> v;
  return v;
}

void EnsureHook() {
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  // After Update and the routines, before the tweens (order 0) and LateUpdate.
  Engine::AddHook(
      LoopPhase::AfterUpdate,
      [] {
        // Callbacks run by Step can enable, disable or destroy animators and so change the list;
        // walking a copy keeps the iteration valid, and the Refs let destroyed ones be skipped. An
        // animator enabled during the walk waits for the next frame.
        std::vector<Ref<Animator>> snapshot(Running().begin(), Running().end());
        for (auto& r : snapshot) {
          Animator* a = r.get();
          if (!a || !a->isActiveAndEnabled()) continue;
          a->Step(a->unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
        }
      },
      -10);
  Engine::onReset.Add(&Running(), [] { Running().clear(); });
}

// Does nothing when the animator is not listed, so OnDisable followed by OnDestroy is harmless.
void Unregister(Animator* a) {
  auto& v = Running();
  v.erase(std::remove(v.begin(), v.end(), a), v.end());
}
}  // namespace

int Animator::StringToHash(std::string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a
  // Reading bytes as unsigned avoids sign extension, which would change the hash of names with
  // bytes above 127.
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

Animator::Transition& Animator::Transition::When(std::string_view param, Cond mode, float threshold) {
  conditions.push_back({StringToHash(param), mode, threshold});
  return *this;
}

Animator::Transition& Animator::Transition::ExitTime(float normalized) {
  hasExitTime = true;
  exitTime = normalized;
  return *this;
}

// Adding a known name only updates its length and loop flag; its events and callback stay. The
// returned reference survives later additions because a deque's push_back does not move its
// elements.
Animator::State& Animator::AddState(const std::string& name, float lengthSeconds, bool loop) {
  if (State* s = FindState(name)) {
    s->length = lengthSeconds;
    s->loop = loop;
    return *s;
  }
  State s;
  s.name = name;
  s.length = lengthSeconds;
  s.loop = loop;
  states_.push_back(std::move(s));
  if (defaultState_.empty()) defaultState_ = name;
  if (current_.empty()) Enter(name, 0.f);
  return states_.back();
}

Animator::State* Animator::FindState(std::string_view name) {
  for (auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::SetDefaultState(const std::string& name) {
  if (!FindState(name)) {
    Debug::LogWarning("Animator: no state named " + name);
    return;
  }
  // True only while the animator still sits at the start of the old default and has not been
  // stepped; a state already playing is not interrupted.
  const bool untouched = current_ == defaultState_ && stateTime_ == 0.f && freshState_;
  defaultState_ = name;
  if (untouched) Enter(name, 0.f);
}

Animator::Transition& Animator::AddTransition(const std::string& from, const std::string& to) {
  Transition t;
  // Stored as an empty string, which is what TryTransition tests for "any state".
  t.from = from == "*" ? std::string() : from;
  t.to = to;
  transitions_.push_back(std::move(t));
  return transitions_.back();
}

void Animator::AddEvent(const std::string& state, float normalizedTime, std::function<void()> fn,
                        const std::string& name) {
  State* s = FindState(state);
  if (!s) {
    Debug::LogWarning("Animator: no state named " + state + " for event " + name);
    return;
  }
  s->events.push_back({std::clamp(normalizedTime, 0.f, 1.f), name, std::move(fn)});
}

void Animator::AddParameter(const std::string& name, ParamType type) { Touch(StringToHash(name), name, type); }

// Finds or creates a parameter. An existing one keeps its type, and one first set by hash alone
// gets its name when a call supplies it.
Animator::Param& Animator::Touch(int hash, std::string_view name, ParamType type) {
  auto it = params_.find(hash);
  if (it == params_.end()) {
    Param p;
    p.name = std::string(name);
    p.type = type;
    it = params_.emplace(hash, std::move(p)).first;
  } else if (it->second.name.empty() && !name.empty()) {
    it->second.name = std::string(name);
  }
  return it->second;
}

const Animator::Param* Animator::Get(int hash) const {
  auto it = params_.find(hash);
  return it == params_.end() ? nullptr : &it->second;
}

void Animator::SetBool(int hash, bool v, std::string_view name) { Touch(hash, name, ParamType::Bool).b = v; }
void Animator::SetInteger(int hash, int v, std::string_view name) {
  Param& p = Touch(hash, name, ParamType::Int);
  p.i = v;
  // Mirrored so that GetFloat also works on an integer parameter.
  p.f = static_cast<float>(v);
}
void Animator::SetFloat(int hash, float v, std::string_view name) { Touch(hash, name, ParamType::Float).f = v; }
void Animator::SetTrigger(int hash, std::string_view name) {
  Param& p = Touch(hash, name, ParamType::Trigger);
  // Forced even on an existing parameter, since TryTransition resets only those of type Trigger.
  p.type = ParamType::Trigger;
  p.b = true;
}
void Animator::ResetTrigger(int hash) {
  auto it = params_.find(hash);
  if (it != params_.end()) it->second.b = false;
}

bool Animator::GetBool(int hash) const {
  const Param* p = Get(hash);
  return p && p->b;
}
int Animator::GetInteger(int hash) const {
  const Param* p = Get(hash);
  return p ? p->i : 0;
}
float Animator::GetFloat(int hash) const {
  const Param* p = Get(hash);
  return p ? p->f : 0.f;
}
bool Animator::IsTriggerSet(std::string_view name) const {
  const Param* p = Get(StringToHash(name));
  return p && p->type == ParamType::Trigger && p->b;
}
bool Animator::HasParameter(std::string_view name) const { return Get(StringToHash(name)) != nullptr; }

bool Animator::Holds(const Condition& c) const {
  const Param* p = Get(c.param);
  // An unknown parameter fails every condition, IfNot included.
  if (!p) return false;
  const float v = p->type == ParamType::Int ? static_cast<float>(p->i) : p->f;
  switch (c.mode) {
    case Cond::If:
      return p->b;
    case Cond::IfNot:
      return !p->b;
    case Cond::Greater:
      return v > c.threshold;
    case Cond::Less:
      return v < c.threshold;
    case Cond::Equals:
      return v == c.threshold;
    case Cond::NotEqual:
      return v != c.threshold;
  }
  return false;
}

void Animator::Play(const std::string& state, float normalizedTime) {
  if (!FindState(state)) {
    Debug::LogWarning("Animator: no state named " + state);
    return;
  }
  Enter(state, normalizedTime);
}

// Restarts the clock at a fraction of the state's length: 0.5 of a 2 s state starts at 1 s.
// Re-entering the same state rewinds it without raising onStateChanged. The callback comes last,
// when the new state is fully set.
void Animator::Enter(const std::string& state, float normalizedTime) {
  std::string previous = current_;
  State* s = FindState(state);
  current_ = state;
  stateTime_ = s ? std::max(0.f, normalizedTime) * s->length : 0.f;
  freshState_ = true;
  if (onStateChanged && previous != state) onStateChanged(previous, state);
}

float Animator::normalizedTime() const {
  const State* s = nullptr;
  for (auto& st : states_)
    if (st.name == current_) s = &st;
  // A state without length counts as finished, so an exit time of up to 1 is met at once.
  if (!s || s->length <= 0.f) return 1.f;
  return stateTime_ / s->length;
}

// Fires events in the span (from, to], so one that lies exactly on a step boundary is not fired
// twice; a fresh state includes `from` as well. For a looping state going from 0.9 to 1.2, an
// event at 0.1 is tried at 0.1 and 1.1, and only 1.1 fires.
void Animator::FireEvents(const State& s, float from, float to, bool inclusiveStart) {
  if (s.events.empty() || to < from) return;
  // Each pass of a looping state fires its events again; a one-shot state fires them once.
  const int firstPass = s.loop ? static_cast<int>(std::floor(from)) : 0;
  const int lastPass = s.loop ? static_cast<int>(std::floor(to)) : 0;
  // The functions are copied out first, because a callback may change or destroy the events being
  // walked.
  std::vector<std::function<void()>> due;
  for (int pass = firstPass; pass <= lastPass; ++pass) {
    for (const auto& e : s.events) {
      const float at = static_cast<float>(pass) + e.normalizedTime;
      const bool after = inclusiveStart ? at >= from : at > from;
      if (after && at <= to && e.fn) due.push_back(e.fn);
    }
  }
  const auto life = this->state();  // an event may destroy this animator
  const std::string st = current_;
  for (auto& fn : due) {
    fn();
    if (!life->alive || current_ != st) return;  // destroyed, or an event switched state
  }
}

// The first matching transition in order of adding wins.
bool Animator::TryTransition() {
  const float n = normalizedTime();
  for (auto& t : transitions_) {
    if (!t.from.empty() && t.from != current_) continue;
    if (t.from.empty() && t.to == current_) continue;  // any-state transitions do not re-enter
    if (t.hasExitTime && n < t.exitTime) continue;
    // With neither an exit time nor a condition, a transition is never taken.
    if (!t.hasExitTime && t.conditions.empty()) continue;
    bool ok = true;
    for (const auto& c : t.conditions) ok = ok && Holds(c);
    if (!ok) continue;
    // Triggers are used up only once the whole transition holds; a failed one leaves them set.
    for (const auto& c : t.conditions) {
      auto it = params_.find(c.param);
      if (it != params_.end() && it->second.type == ParamType::Trigger) it->second.b = false;  // consumed
    }
    Enter(t.to, 0.f);
    return true;
  }
  return false;
}

void Animator::Step(float dt) {
  if (states_.empty()) return;
  if (current_.empty()) Enter(defaultState_, 0.f);
  State* s = FindState(current_);
  if (!s) return;
  const float len = s->length > 0.f ? s->length : 1e-6f;
  const float before = stateTime_ / len;
  const bool fresh = freshState_;
  // Cleared before the callbacks, so that a Play made by an event can mark its new state as fresh.
  freshState_ = false;
  // Time never runs backwards: a negative speed holds the state still.
  stateTime_ += std::max(0.f, dt * speed * s->speed);
  const float after = stateTime_ / len;
  const auto life = this->state();  // callbacks may destroy this animator
  const std::string st = current_;
  FireEvents(*s, before, after, fresh);
  if (!life->alive || current_ != st) return;
  // A loop at 1.3 samples 0.3; a one-shot state stays at 1.
  if (s->onSample) s->onSample(s->loop ? after - std::floor(after) : std::min(after, 1.f));
  if (!life->alive) return;
  TryTransition();
  if (onAnimatorIK && life->alive) onAnimatorIK(0);
}

void Animator::OnEnable() {
  EnsureHook();
  // Set by OnDisable when the whole object went inactive. Only the state restarts; a trigger set
  // earlier is still pending.
  if (resetOnWake_) {
    resetOnWake_ = false;
    if (!defaultState_.empty()) Enter(defaultState_, 0.f);
  }
  auto& v = Running();
  if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void Animator::OnDisable() {
  Unregister(this);
  if (gameObject() && !gameObject()->activeInHierarchy()) resetOnWake_ = true;
}

void Animator::OnDestroy() { Unregister(this); }

}  // namespace engine
