/*
 * Connects a game object's transform to a body in the physics world. The body is created on first
 * need from settings stored here, and the setters write both the stored value and the body if
 * there is one. PushTransform carries outside changes of the transform to the body, PullTransform
 * brings simulated motion back, and the last synchronised pose tells the two apart. Disabling
 * suspends the body instead of destroying it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/InterpolatedTransform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// The limit is on the squared length, so positions within about 0.00001 units count as equal.
bool Near(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 1e-10f; }
// A quaternion and its negative are the same rotation, hence the absolute value.
bool Near(const Quaternion& a, const Quaternion& b) { return std::fabs(Quaternion::Dot(a, b)) > 1.f - 1e-7f; }
}  // namespace

// Does nothing if the body exists, so any method may call it first. Values set earlier were just
// stored, and they reach the body here.
void Rigidbody::EnsureBody() {
  if (body_) return;
  Vector3 p = transform()->position();
  Quaternion q = transform()->rotation();
  body_ = Physics::World().createBody(mass_, ToBt(p, q), gameObject()->layer());
  body_->userData = this;
  body_->setKinematic(kinematic_);
  body_->setUseGravity(useGravity_);
  body_->setDrag(drag_);
  body_->setAngularDrag(angularDrag_);
  body_->setConstraints(constraints_);
  body_->interpolation = interpolation;
  // The body starts at this pose, so the first PushTransform must not take it for a move.
  lastPos_ = p;
  lastRot_ = q;
  Physics::Register(this);
}

PhysicsBody* Rigidbody::body() {
  EnsureBody();
  return body_;
}

RopeAnchor* Rigidbody::ropeAnchor() { return body(); }

void Rigidbody::SetInterpolation(bool on) {
  interpolation = on ? RigidbodyInterpolation::Interpolate : RigidbodyInterpolation::None;
  if (body_) body_->interpolation = interpolation;
  if (auto* smooth = GetComponent<InterpolatedTransform>()) smooth->SetEnabled(on);
}

void Rigidbody::Awake() {
  EnsureBody();
  // Colliders that woke before this body belong to it now.
  for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true))
    if (c->GetComponentInParent<Rigidbody>() == this && c->attachedRigidbody() != this) c->Rebuild();
}

// Acts just after a suspension, so a first enable changes nothing. The pose is sent again because
// PushTransform skips suspended bodies, and shapes come back only if their collider is active and
// enabled.
void Rigidbody::OnEnable() {
  if (!suspended_ || !body_) return;
  suspended_ = false;
  body_->setKinematic(kinematic_);
  body_->setTransform(ToBt(transform()->position(), transform()->rotation()));
  for (PhysicsShape* s : body_->shapes())
    if (auto* c = static_cast<Collider*>(s->userData); c && c->isActiveAndEnabled()) s->setEnabled(true);
}

// The body is held kinematic without touching kinematic_, so OnEnable can restore the wanted mode.
void Rigidbody::OnDisable() {
  if (!body_) return;
  suspended_ = true;
  body_->setKinematic(true);
  for (PhysicsShape* s : body_->shapes()) s->setEnabled(false);
}

void Rigidbody::OnDestroy() {
  if (!body_) return;
  // destroyBody also destroys the shapes, so colliders must let go of them first. The anchor is
  // likewise forgotten while the body still exists.
  for (PhysicsShape* s : body_->shapes())
    if (auto* c = static_cast<Collider*>(s->userData)) c->Detach();
  Physics::ForgetAnchor(body_);
  Physics::World().destroyBody(body_);
  body_ = nullptr;
  Physics::Unregister(this);
}

// A dynamic body is placed straight at the new pose, while a kinematic one is given it as a
// target. Without the check for an unchanged pose, each call would place a simulated body again.
void Rigidbody::PushTransform() {
  if (!body_ || suspended_) return;
  Vector3 p = transform()->position();
  Quaternion q = transform()->rotation();
  if (Near(p, lastPos_) && Near(q, lastRot_)) return;
  if (kinematic_) body_->moveKinematic(ToBt(p, q));
  else body_->setTransform(ToBt(p, q));
  lastPos_ = p;
  lastRot_ = q;
}

void Rigidbody::PullTransform() {
  if (!body_ || suspended_) return;
  // The transform drives a kinematic body, so nothing is read back.
  if (kinematic_) return;
  Vector3 p = FromBt(body_->position());
  Quaternion q = FromBt(body_->rotation());
  transform()->SetPositionAndRotation(p, q);
  // Read back from the transform, since its stored pose may differ slightly from what was set.
  // Keeping p and q could make the next PushTransform see a move.
  lastPos_ = transform()->position();
  lastRot_ = transform()->rotation();
}

void Rigidbody::SetMass(float m) {
  mass_ = m;
  if (body_) body_->setMass(m);
}
void Rigidbody::SetKinematic(bool on) {
  kinematic_ = on;
  // While suspended the wish is just stored, and OnEnable applies it.
  if (body_ && !suspended_) body_->setKinematic(on);
}
void Rigidbody::SetUseGravity(bool on) {
  useGravity_ = on;
  if (body_) body_->setUseGravity(on);
}
void Rigidbody::SetDrag(float d) {
  drag_ = d;
  if (body_) body_->setDrag(d);
}
void Rigidbody::SetAngularDrag(float d) {
  angularDrag_ = d;
  if (body_) body_->setAngularDrag(d);
}
void Rigidbody::SetConstraints(int bits) {
  constraints_ = bits;
  if (body_) body_->setConstraints(bits);
}

// Reading without a body gives zero and creates none, whereas the velocity setters create the body
// if needed.
Vector3 Rigidbody::velocity() const { return body_ ? FromBt(body_->velocity()) : Vector3{}; }
void Rigidbody::SetVelocity(const Vector3& v) { body()->setVelocity(ToBt(v)); }
Vector3 Rigidbody::angularVelocity() const { return body_ ? FromBt(body_->angularVelocity()) : Vector3{}; }
void Rigidbody::SetAngularVelocity(const Vector3& w) { body()->setAngularVelocity(ToBt(w)); }
// Before the body exists the transform is the only source of the pose.
Vector3 Rigidbody::position() const { return body_ ? FromBt(body_->position()) : transform()->position(); }
Quaternion Rigidbody::rotation() const { return body_ ? FromBt(body_->rotation()) : transform()->rotation(); }

// Replaces the origin and keeps the body's current rotation. The transform is not written here.
void Rigidbody::MovePosition(const Vector3& p) {
  btTransform t = body()->transform();
  t.setOrigin(ToBt(p));
  if (kinematic_) body_->moveKinematic(t);
  else body_->setTransform(t);
}
void Rigidbody::MoveRotation(const Quaternion& q) {
  btTransform t = body()->transform();
  t.setRotation(ToBt(q));
  if (kinematic_) body_->moveKinematic(t);
  else body_->setTransform(t);
}
// The force methods create the body if needed, so they also work before Awake.
void Rigidbody::AddForce(const Vector3& f, ForceMode mode) { body()->addForce(ToBt(f), mode); }
void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) { body()->addRelativeForce(ToBt(f), mode); }
void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& p, ForceMode mode) {
  body()->addForceAtPosition(ToBt(f), ToBt(p), mode);
}
void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) { body()->addTorque(ToBt(t), mode); }
Vector3 Rigidbody::GetPointVelocity(const Vector3& p) const {
  return body_ ? FromBt(body_->pointVelocity(ToBt(p))) : Vector3{};
}

}  // namespace engine
