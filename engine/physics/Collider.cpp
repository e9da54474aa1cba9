/*
 * Ties a collider component to a shape in the physics world. Awake registers the collider and
 * builds its shape from Describe, attached to the nearest live Rigidbody or else static. Before
 * each physics step SyncStatic compares the current fields and pose with those last applied, and
 * either rebuilds the shape, updates it in place or leaves it alone. The world creates and
 * destroys the shape; the collider holds a plain pointer that must be cleared when the shape goes.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// The flag is kept even without a shape, and Rebuild passes it to the next one.
void Collider::SetTrigger(bool on) {
  trigger_ = on;
  if (shape_) shape_->setTrigger(on);
}

void Collider::Awake() {
  awake_ = true;
  Physics::Register(this);
  Rebuild();
}

void Collider::OnEnable() {
  // A shape on a suspended (inactive) body stays off until the body comes back.
  if (shape_ && (!rigidbody_ || rigidbody_->gameObject()->activeInHierarchy())) shape_->setEnabled(true);
}

void Collider::OnDisable() {
  if (shape_) shape_->setEnabled(false);
}

void Collider::OnDestroy() {
  if (shape_) Physics::World().destroyShape(shape_);
  shape_ = nullptr;
  rigidbody_ = nullptr;
  Physics::Unregister(this);
}

// Lets go of the pointers without destroying the shape. SyncStatic then does nothing for this
// collider until Rebuild gives it a new shape.
void Collider::Detach() {
  shape_ = nullptr;
  rigidbody_ = nullptr;
}

void Collider::Rebuild() {
  // A call before Awake is ignored; Awake builds the shape from whatever the fields hold by then.
  if (!awake_) return;
  PhysicsWorld& w = Physics::World();
  if (shape_) w.destroyShape(shape_);
  shape_ = nullptr;
  ShapeDesc d = Describe();
  d.scale = ToBt(transform()->lossyScale());
  Vector3 wp = transform()->TransformPoint(center);
  Quaternion wr = transform()->rotation();
  rigidbody_ = GetComponentInParent<Rigidbody>();
  if (rigidbody_ && rigidbody_->alive()) {
    Transform* bt = rigidbody_->transform();
    Quaternion inv = Quaternion::Inverse(bt->rotation());
    // The shape's pose is given in the body's frame: with an unrotated body at x = 10 and the
    // collider's centre at x = 12, lp.x is 2.
    Vector3 lp = inv * (wp - bt->position());
    Quaternion lr = inv * wr;
    shape_ = w.createShape(d, rigidbody_->body(), ToBt(lp, lr), gameObject()->layer(), trigger_);
  } else {
    rigidbody_ = nullptr;
    shape_ = w.createShape(d, nullptr, ToBt(wp, wr), gameObject()->layer(), trigger_);
  }
  shape_->userData = this;
  shape_->friction = friction;
  lastPos_ = wp;
  lastRot_ = wr;
  lastCenter_ = center;
  lastLayer_ = gameObject()->layer();
  if (!(gameObject()->activeInHierarchy() && enabled())) shape_->setEnabled(false);
}

namespace {
// Scale is left out because SyncStatic compares it separately. Meshes are compared by pointer, so
// assigning another mesh is noticed.
bool SameDesc(const ShapeDesc& a, const ShapeDesc& b) {
  return a.type == b.type && a.size == b.size && a.radius == b.radius && a.height == b.height &&
         a.direction == b.direction && a.mesh == b.mesh && a.convex == b.convex;
}
}  // namespace

void Collider::SyncStatic() {
  if (!shape_) return;
  // Sizes, centres and scales are plain fields: a change since the shape was built rebuilds it.
  ShapeDesc d = Describe();
  d.scale = ToBt(transform()->lossyScale());
  if (!SameDesc(d, shape_->desc()) || !(d.scale == shape_->desc().scale) || !(center == lastCenter_)) {
    Rebuild();
    return;
  }
  int layer = gameObject()->layer();
  if (layer != lastLayer_) {
    shape_->setLayer(layer);
    lastLayer_ = layer;
  }
  // A shape on a body moves with that body, so only static shapes need their pose written.
  if (rigidbody_) return;
  Vector3 wp = transform()->TransformPoint(center);
  Quaternion wr = transform()->rotation();
  // The limit is on the squared distance, so 1e-10 means moves under 1e-5 units. The absolute
  // value is needed because q and -q are the same rotation.
  if ((wp - lastPos_).sqrMagnitude() < 1e-10f && std::fabs(Quaternion::Dot(wr, lastRot_)) > 1.f - 1e-7f) return;
  shape_->setWorldTransform(ToBt(wp, wr));
  lastPos_ = wp;
  lastRot_ = wr;
}

BoxCollider* BoxCollider::Add(GameObject* go, const Vector3& size, const Vector3& center, bool trigger) {
  auto* c = go->AddComponent<BoxCollider>();
  c->size = size;
  c->center = center;
  c->SetTrigger(trigger);
  // If Awake has already run, the shape was built from the default fields and is replaced here.
  c->Rebuild();
  return c;
}

SphereCollider* SphereCollider::Add(GameObject* go, float radius, const Vector3& center, bool trigger) {
  auto* c = go->AddComponent<SphereCollider>();
  c->radius = radius;
  c->center = center;
  c->SetTrigger(trigger);
  c->Rebuild();
  return c;
}

ShapeDesc BoxCollider::Describe() const {
  ShapeDesc d;
  d.type = ShapeType::Box;
  d.size = ToBt(size);
  return d;
}
ShapeDesc SphereCollider::Describe() const {
  ShapeDesc d;
  d.type = ShapeType::Sphere;
  d.radius = radius;
  return d;
}
ShapeDesc CapsuleCollider::Describe() const {
  ShapeDesc d;
  d.type = ShapeType::Capsule;
  d.radius = radius;
  d.height = height;
  d.direction = direction;
  return d;
}
ShapeDesc MeshCollider::Describe() const {
  ShapeDesc d;
  d.type = ShapeType::Mesh;
  d.mesh = mesh;
  d.convex = convex;
  return d;
}

}  // namespace engine
