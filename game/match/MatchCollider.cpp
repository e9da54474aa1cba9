/*
 * Creates the physics shape of a scene object and keeps it in step with the component's settings.
 * EnsureShape puts the shape on the body it finds, or else makes a static one and registers it
 * with the space. That choice is kept in hasBody_ and decides how the pose is refreshed and how
 * the shape is removed.
 */
#include "game/match/MatchCollider.h"

#include "engine/core/GameObject.h"
#include "game/match/MatchRigidbody.h"
#include "game/match/PhysicsSpace.h"

using namespace engine;

void MatchCollider::Awake() { EnsureShape(); }

// With a body the pose is relative to it: a body at x 10 and a collider at x 12, both unrotated
// and with no center offset, give 2. Without one it is the world pose.
btTransform MatchCollider::LocalPose() const {
  const Transform* t = gameObject()->transform();
  Vector3 wp = t->position() + t->rotation() * center;
  Quaternion wq = t->rotation();
  if (!hasBody_ || !rb_) return btTransform(PhysicsSpace::ToBt(wq), PhysicsSpace::ToBt(wp));
  const Transform* bt = rb_->gameObject()->transform();
  Quaternion inv = Quaternion::Inverse(bt->rotation());
  return btTransform(PhysicsSpace::ToBt(inv * wq), PhysicsSpace::ToBt(inv * (wp - bt->position())));
}

bool MatchCollider::EnsureShape() {
  if (shape_) return true;
  space_ = PhysicsSpace::Current();
  rb_ = gameObject()->GetComponentInParent<MatchRigidbody>();
  hasBody_ = static_cast<bool>(rb_);
  // The body has to exist before the shape that is created on it.
  if (rb_) rb_->EnsureBody();
  const int l = layer >= 0 ? layer : gameObject()->layer();
  shape_ = space_->world().createShape(desc, rb_ ? rb_->body() : nullptr, LocalPose(), l, isTrigger);
  shape_->friction = friction;
  shape_->userData = this;
  shape_->setEnabled(enabled() && gameObject()->activeInHierarchy());
  if (!hasBody_) space_->Register(this);
  return true;
}

void MatchCollider::SyncStatic() {
  if (shape_ && !hasBody_) shape_->setWorldTransform(LocalPose());
}

void MatchCollider::OnEnable() {
  if (!shape_) return;
  // A static object may have moved while disabled, so its shape is placed anew before it is
  // enabled.
  SyncStatic();
  shape_->setEnabled(true);
}

void MatchCollider::OnDisable() {
  if (shape_) shape_->setEnabled(false);
}

void MatchCollider::OnDestroy() {
  if (!shape_ || !space_) return;
  if (!hasBody_) space_->Unregister(this);
  // A body that went first took its shapes with it.
  if (!hasBody_ || (rb_ && rb_->body())) {
    shape_->userData = nullptr;
    space_->world().destroyShape(shape_);
  }
  shape_ = nullptr;
}

void MatchCollider::SetTrigger(bool on) {
  isTrigger = on;
  if (shape_) shape_->setTrigger(on);
}

// Friction and layer are not reapplied here; they are read when the shape is created.
void MatchCollider::Rebuild() {
  if (!shape_) return;
  shape_->setDesc(desc);
  shape_->setTrigger(isTrigger);
  if (hasBody_) shape_->setLocalTransform(LocalPose());
  else SyncStatic();
}

MatchCollider* MatchCollider::AddBox(GameObject* go, const Vector3& size, const Vector3& c, bool trigger) {
  auto* col = go->AddComponent<MatchCollider>();
  col->desc.type = ShapeType::Box;
  col->desc.size = PhysicsSpace::ToBt(size);
  col->center = c;
  col->isTrigger = trigger;
  // Adding the component may already have created a shape from the default fields, so the new
  // values have to be pushed to it; with no shape yet this does nothing.
  col->Rebuild();
  return col;
}

MatchCollider* MatchCollider::AddSphere(GameObject* go, float radius, const Vector3& c, bool trigger) {
  auto* col = go->AddComponent<MatchCollider>();
  col->desc.type = ShapeType::Sphere;
  col->desc.radius = radius;
  col->center = c;
  col->isTrigger = trigger;
  col->Rebuild();
  return col;
}
