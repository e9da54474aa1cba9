/*
 * Forwards chained settings, callbacks and playback control to a shared tween core. Setters,
 * Pause, Play and TogglePause go through live(), which yields null for an empty handle, a killed
 * tween or a dead target, so such calls change nothing and still return the handle for chaining.
 * Kill and the getters for completion, duration and progress read the core directly, so they still
 * answer after the tween has ended.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/TweenCore.h"

namespace engine {

detail::TweenCore* TweenHandle::live() const {
  auto* c = core_.get();
  return (c && !c->killed && c->TargetAlive()) ? c : nullptr;
}

TweenHandle& TweenHandle::SetEase(Ease e) {
  if (auto* c = live()) {
    c->ease = e;
    // Overshoot and period go back to their defaults, so values from an earlier SetEase don't leak
    // into the new curve.
    c->overshoot = Easing::kDefaultOvershoot;
    c->period = 0.f;
  }
  return *this;
}
TweenHandle& TweenHandle::SetEase(Ease e, float overshoot) {
  if (auto* c = live()) {
    c->ease = e;
    c->overshoot = overshoot;
    c->period = 0.f;
  }
  return *this;
}
TweenHandle& TweenHandle::SetEase(Ease e, float amplitude, float period) {
  if (auto* c = live()) {
    c->ease = e;
    c->overshoot = amplitude;
    c->period = period;
  }
  return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
  // The delay is fixed once the tween has started, since elapsed time is measured against it;
  // negative values become 0.
  if (auto* c = live(); c && !c->started) c->delay = seconds > 0.f ? seconds : 0.f;
  return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (auto* c = live(); c && !c->inSequence) {
    // Any negative count becomes -1 for endless, and 0 becomes 1, so the core sees either -1 or at
    // least one pass.
    c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    c->loopType = type;
  }
  return *this;
}
TweenHandle& TweenHandle::SetUpdate(TweenUpdate clock) {
  if (auto* c = live()) c->updateType = clock;
  return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool unscaled) {
  return SetUpdate(unscaled ? TweenUpdate::Unscaled : TweenUpdate::Scaled);
}
TweenHandle& TweenHandle::SetRelative(bool on) {
  if (auto* c = live(); c && !c->started) c->relative = on;
  return *this;
}
TweenHandle& TweenHandle::SetId(const std::string& id) {
  if (auto* c = live()) c->stringId = id;
  return *this;
}
TweenHandle& TweenHandle::SetId(int id) {
  if (auto* c = live()) {
    c->intId = id;
    c->hasIntId = true;
  }
  return *this;
}
TweenHandle& TweenHandle::SetTarget(TweenTarget target) {
  if (auto* c = live()) {
    // Just the key is replaced. The original life flag stays in target and the new one goes into
    // link, so the tween stops when either object dies; this overwrites a link set earlier by
    // SetLink.
    c->target.key = target.key;
    if (target.life) c->link = target.life;
  }
  return *this;
}
TweenHandle& TweenHandle::SetLink(const Object* o) {
  if (auto* c = live(); c && o) c->link = o->state();
  return *this;
}

TweenHandle& TweenHandle::OnStart(std::function<void()> fn) {
  if (auto* c = live()) c->onStart = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
  if (auto* c = live()) c->onUpdate = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnStepComplete(std::function<void()> fn) {
  if (auto* c = live()) c->onStepComplete = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
  if (auto* c = live()) c->onComplete = std::move(fn);
  return *this;
}
TweenHandle& TweenHandle::OnKill(std::function<void()> fn) {
  if (auto* c = live()) c->onKill = std::move(fn);
  return *this;
}

void TweenHandle::Kill(bool complete) {
  // live() is bypassed so that a tween whose target is gone still gets marked as killed by the
  // core.
  if (core_ && !core_->killed) {
    // The extra reference keeps the core alive if a callback fired by Kill resets or reassigns
    // this handle.
    auto keep = core_;
    keep->Kill(complete);
  }
}
void TweenHandle::Pause() {
  if (auto* c = live()) c->playing = false;
}
void TweenHandle::Play() {
  if (auto* c = live()) c->playing = true;
}
void TweenHandle::TogglePause() {
  if (auto* c = live()) c->playing = !c->playing;
}

bool TweenHandle::IsActive() const { return live() != nullptr; }
bool TweenHandle::IsPlaying() const {
  auto* c = live();
  return c && c->playing;
}
bool TweenHandle::IsComplete() const { return core_ && core_->complete; }
float TweenHandle::Duration(bool includeLoops) const {
  // The delay is left out: duration 2 with 3 loops gives 6, an endless tween gives -1 and an empty
  // handle 0.
  if (!core_) return 0.f;
  if (!includeLoops) return core_->duration;
  if (core_->loops < 0) return -1.f;
  return core_->duration * static_cast<float>(core_->loops);
}
float TweenHandle::Elapsed() const { return core_ ? core_->Elapsed() : 0.f; }
int TweenHandle::CompletedLoops() const { return core_ ? core_->completedLoops : 0; }

}  // namespace engine
