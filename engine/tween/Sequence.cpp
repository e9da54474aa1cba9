/*
 * Chained building calls on top of a shared timeline core. Create() registers the core with
 * TweenManager straight away, and later calls reach it through seq(). Once the core has started,
 * or live() gives none, seq() returns null and the calls change nothing but still return the
 * sequence, so a chain can go on. Tweens must also pass Adoptable() before the core takes a share
 * in them.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Debug.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Sequence Sequence::Create() {
  auto core = std::make_shared<detail::SequenceCore>();
  TweenManager::Add(core);
  return Sequence(core);
}

detail::SequenceCore* Sequence::seq() const {
  auto* c = live();
  // The IsSequence() test is what makes the downcast valid.
  return (c && c->IsSequence() && !c->started) ? static_cast<detail::SequenceCore*>(c) : nullptr;
}

bool Sequence::Adoptable(const TweenHandle& t) const {
  auto* c = t.core().get();
  // Refused without a warning. A sequence holding itself would own itself and recurse while
  // playing.
  if (!c || c->killed || c == core_.get()) return false;
  if (c->inSequence || c->started) {
    Debug::LogWarning("A tween that already runs or sits in a sequence cannot be added to another sequence");
    return false;
  }
  return true;
}

Sequence& Sequence::Append(const TweenHandle& t) {
  if (auto* s = seq(); s && Adoptable(t)) s->Insert(s->end(), t.core());
  return *this;
}

Sequence& Sequence::Join(const TweenHandle& t) {
  // Only inserted tweens set lastStart(), so a Join() after an interval or callback still lines up
  // with the last tween.
  if (auto* s = seq(); s && Adoptable(t)) s->Insert(s->lastStart(), t.core());
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenHandle& t) {
  if (auto* s = seq(); s && Adoptable(t)) s->Insert(atSeconds, t.core());
  return *this;
}

Sequence& Sequence::Prepend(const TweenHandle& t) {
  if (auto* s = seq(); s && Adoptable(t)) {
    // The shift comes first; in the other order the new tween would be moved along with the rest.
    s->PrependInterval(t.core()->FullDuration());
    s->Insert(0.f, t.core());
  }
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = seq()) s->AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* s = seq()) s->PrependInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (auto* s = seq()) s->InsertCallback(s->end(), std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  if (auto* s = seq()) s->InsertCallback(atSeconds, std::move(fn));
  return *this;
}

}  // namespace engine
