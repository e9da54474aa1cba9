/*
 * Passes a component's enable switch to World and its routines and timed calls to Scheduler.
 * Routines are filed under `this` and timed calls under InvokeKey(), so stopping all of one kind
 * leaves the other running.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"

namespace engine {

Transform* Component::transform() const { return go_->transform(); }
const std::string& Component::name() const { return go_->name(); }

void Component::SetEnabled(bool on) { World::SetEnabled(this, on); }

// go_ is null until the component is attached, so it is tested before use.
bool Component::isActiveAndEnabled() const { return enabled_ && go_ && go_->activeInHierarchy() && awoken_; }

uint64_t Component::StartCoroutine(Routine r) {
  if (!go_ || !go_->activeInHierarchy()) return 0;  // an inactive object cannot run routines
  return Scheduler::Start(state(), this, std::move(r));
}

void Component::StopCoroutine(uint64_t id) {
  // StartCoroutine returns 0 when it refuses, so that value is ignored here.
  if (id) Scheduler::Stop(id);
}

void Component::StopAllCoroutines() { Scheduler::StopAll(this); }

namespace {
// fn is taken by value so that the coroutine frame owns it across the wait.
Routine DelayedCall(std::function<void()> fn, float delay) {
  co_await WaitForSeconds(delay);
  fn();
}
Routine RepeatingCall(std::function<void()> fn, float delay, float rate) {
  co_await WaitForSeconds(delay);
  // Runs until cancelled. With delay 1 and rate 0.5, calls fall due at about 1, 1.5 and 2 seconds.
  for (;;) {
    fn();
    co_await WaitForSeconds(rate);
  }
}
}  // namespace

// Has no active check, unlike StartCoroutine.
uint64_t Component::Invoke(std::function<void()> fn, float delaySeconds) {
  return Scheduler::Start(state(), InvokeKey(), DelayedCall(std::move(fn), delaySeconds));
}

uint64_t Component::InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds) {
  return Scheduler::Start(state(), InvokeKey(), RepeatingCall(std::move(fn), delaySeconds, repeatSeconds));
}

void Component::CancelInvoke() { Scheduler::StopAll(InvokeKey()); }
void Component::CancelInvoke(uint64_t id) { Scheduler::Stop(id); }

}  // namespace engine
