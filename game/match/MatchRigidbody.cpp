/*
 * Ties a scene object to a body in the shared PhysicsSpace. Until EnsureBody has run, setters for
 * mass, constraints and kinematic state write the initial values; afterwards they go to the body.
 * In each step a kinematic body takes the object's pose in BeforeStep, and a moving one gives its
 * pose back in AfterStep. While the object is off the body is parked: both copies are skipped.
 */
#include "game/match/MatchRigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/InterpolatedTransform.h"
#include "game/match/PhysicsSpace.h"

using namespace engine;

void MatchRigidbody::Awake() { EnsureBody(); }

bool MatchRigidbody::EnsureBody() {
  if (body_) return true;
  // The shared pointer keeps the space, and so the world that owns the body, alive as long as this
  // component holds it.
  space_ = PhysicsSpace::Current();
  Transform* t = transform();
  btTransform pose(PhysicsSpace::ToBt(t->rotation()), PhysicsSpace::ToBt(t->position()));
  body_ = space_->world().createBody(initialMass, pose, gameObject()->layer());
  body_->userData = this;
  body_->setUseGravity(initialUseGravity);
  body_->setDrag(initialDrag);
  body_->setAngularDrag(initialAngularDrag);
  body_->setConstraints(initialConstraints);
  body_->setKinematic(initialKinematic);
  space_->Register(this);
  return true;
}

void MatchRigidbody::OnEnable() {
  if (!body_ || !parked_) return;
  parked_ = false;
  Transform* t = transform();
  // The object may have been moved while parked, so the body jumps to its pose before it can move
  // again.
  body_->setTransform(btTransform(PhysicsSpace::ToBt(t->rotation()), PhysicsSpace::ToBt(t->position())));
  body_->setKinematic(parkedKinematic_);
}

void MatchRigidbody::OnDisable() {
  if (!body_) return;
  parked_ = true;
  // Saved before the body is forced kinematic, so OnEnable can restore the state it had.
  parkedKinematic_ = body_->isKinematic();
  body_->setKinematic(true);
}

void MatchRigidbody::OnDestroy() {
  if (!body_ || !space_) return;
  // Unregistering and forgetting the rope anchor come before destroyBody, so neither the step nor
  // the rope solver keeps a pointer to a dead body.
  space_->Unregister(this);
  space_->ropes().forgetAnchor(body_);
  // PhysicsSpace::onContact drops contacts of shapes without userData.
  for (PhysicsShape* sh : body_->shapes()) sh->userData = nullptr;
  PhysicsBody* b = body_;
  body_ = nullptr;
  space_->world().destroyBody(b);
  body_ = nullptr;
}

void MatchRigidbody::SetKinematic(bool on) {
  // While parked the wish is only stored for OnEnable; applying false now would set a switched-off
  // body moving.
  if (parked_) {
    parkedKinematic_ = on;
    return;
  }
  if (body_) body_->setKinematic(on);
  else initialKinematic = on;
}

void MatchRigidbody::SetConstraints(int bits) {
  if (body_) body_->setConstraints(bits);
  else initialConstraints = bits;
}

void MatchRigidbody::SetMass(float m) {
  if (body_) body_->setMass(m);
  else initialMass = m;
}

Vector3 MatchRigidbody::velocity() const { return body_ ? PhysicsSpace::FromBt(body_->velocity()) : Vector3{}; }

// Without a body the velocity is dropped, not kept for later; AddForce does the same.
void MatchRigidbody::SetVelocity(const Vector3& v) {
  if (body_) body_->setVelocity(PhysicsSpace::ToBt(v));
}

void MatchRigidbody::AddForce(const Vector3& f, ForceMode mode) {
  if (body_) body_->addForce(PhysicsSpace::ToBt(f), mode);
}

void MatchRigidbody::SetInterpolation(bool on) {
  if (body_) body_->interpolation = on ? RigidbodyInterpolation::Interpolate : RigidbodyInterpolation::None;
  // The drawn pose follows the same switch.
  if (auto* smooth = GetComponent<InterpolatedTransform>()) smooth->SetEnabled(on);
}

void MatchRigidbody::BeforeStep() {
  if (!body_ || parked_ || !body_->isKinematic()) return;
  Transform* t = transform();
  body_->moveKinematic(btTransform(PhysicsSpace::ToBt(t->rotation()), PhysicsSpace::ToBt(t->position())));
}

void MatchRigidbody::AfterStep() {
  if (!body_ || parked_ || body_->isKinematic()) return;
  Transform* t = transform();
  t->SetPosition(PhysicsSpace::FromBt(body_->position()));
  t->SetRotation(PhysicsSpace::FromBt(body_->rotation()));
}
