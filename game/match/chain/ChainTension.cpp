/*
 * Hooks into the rope's force report and handles one constraint at a time: OnElementForce turns
 * the force into tension, Follow may smooth it, and MatchTables decides between a queued tear and
 * strain events with an optional tint. The hook captures this object, so it must stay at its
 * address while attached.
 */
#include "game/match/chain/ChainTension.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "game/match/MatchTables.h"

void ChainTension::Attach(engine::Rope* rope) {
  Detach();
  rope_ = rope;
  followed_.clear();
  peakForceOnChain = 0.f;
  if (!rope_) return;
  rope_->onConstraintForce = [this](engine::Rope&, int c, float force) { OnElementForce(c, force); };
}

void ChainTension::Detach() {
  if (rope_) rope_->onConstraintForce = nullptr;
  rope_ = nullptr;
}

float ChainTension::Follow(int constraint, float tension) {
  if (smoothing <= 0.f || constraint < 0) return tension;
  const float h = substepLength ? substepLength() : 0.f;
  // The share of the gap closed in one substep. With smoothing 0.1 s and the fallback step of
  // 1/350 s it is about 0.028, so a jump from 0 to 1000 first reads about 28.
  const float a = 1.f - std::exp(-(h > 0.f ? h : 0.02f / 7.f) / smoothing);
  if (followed_.size() != static_cast<size_t>(rope_->constraintCount()))
    followed_.assign(static_cast<size_t>(std::max(rope_->constraintCount(), constraint + 1)), 0.f);
  if (static_cast<size_t>(constraint) >= followed_.size()) followed_.resize(static_cast<size_t>(constraint) + 1, 0.f);
  float& f = followed_[static_cast<size_t>(constraint)];
  f += (tension - f) * a;
  return f;
}

void ChainTension::OnElementForce(int constraint, float force) {
  if (!rope_ || !rope_->tearingEnabled) return;
  // A pull is reported as a negative force: -500 becomes a tension of 500.
  const float tension = Follow(constraint, -force);
  force = -tension;
  currentForceOnChain = tension;
  peakForceOnChain = std::max(peakForceOnChain, tension);
  auto ev = MatchTables::EvaluateElement(tension, rope_->tearResistance, onNoTearLayer);
  if (ev.tear) {
    // The tear is only queued, and the return below skips strain events and tint for this element.
    rope_->queueTear(constraint);
    Raise(tearEvent);
  }
  Raise(ev.forceMax ? forceEventMax : forceEventMin);
  Raise(ev.chestMax ? chestEventMax : chestEventMin);
  if (ev.tint) Tint(force);
}

void ChainTension::Tint(float force) {
  if (!chainObjMR) return;
  const float r = rope_->tearResistance;
  // A force of -2500 against a resistance of 10000 gives 0.25, a quarter of the way to red; zero
  // resistance gives full red.
  const float t = r != 0.f ? -force / r : 1.f;
  chainObjMR->color = engine::Color::Lerp(engine::Color::white(), engine::Color::red(), t);
  if (linkModelCount == 2) {
    if (!additionObjMR) {
      engine::Debug::LogWarning("chain: second link material missing");
      return;
    }
    additionObjMR->color = engine::Color::Lerp(defAdditionColor, engine::Color::red(), t);
  }
}

void ChainTension::DefineComponents() {
  if (chainObjMR) chainObjMR->color = engine::Color::white();
  if (linkModelCount == 2 && additionObjMR) defAdditionColor = additionObjMR->color;
}

void ChainTension::SetComponentsOnUpgrade(LinkMaterial* first, LinkMaterial* second, int modelCount) {
  chainObjMR = first;
  additionObjMR = second;
  linkModelCount = modelCount;
}

void ChainTension::SetLastAdditionPartColorToDef() {
  if (linkModelCount == 2 && additionObjMR) additionObjMR->color = defAdditionColor;
}
