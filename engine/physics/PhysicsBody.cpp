/*
 * Wraps one Bullet rigid body whose collision shape is a compound built from the solid shapes
 * attached to it. Changes to shapes, mass or the kinematic switch end in updateMassProps, which
 * sets mass, inertia, gravity and axis factors together. Around a simulation step, beforeStep has
 * to come first, to save the previous pose and hand over a kinematic target, and afterStep last,
 * to put frozen axes back. Ropes read pose and velocity through the anchor methods and push back
 * with impulses.
 */
#include "engine/physics/PhysicsBody.h"

#include <LinearMath/btTransformUtil.h>

#include <algorithm>

#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
btVector3 toBt(const RopeVec3& v) { return {v.x, v.y, v.z}; }
RopeVec3 toRope(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
}  // namespace

// Mass is held at 1e-4 or more because Bullet treats zero as static and anchorInverseMass divides
// by it. The layer keeps its low five bits, so 33 becomes 1.
PhysicsBody::PhysicsBody(PhysicsWorld* w, uint32_t id, float mass, const btTransform& t, int layer)
    : world_(w), id_(id), mass_(std::max(mass, 1e-4f)), layer_(layer & 31) {
  compound_ = std::make_unique<btCompoundShape>();
  empty_ = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, empty_.get(), btVector3(1, 1, 1) * mass_ * 0.4f);
  info.m_startWorldTransform = t;
  info.m_friction = 0.6f;
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(this);
  body_->setUserIndex(PhysicsWorld::kBodyObject);
  // Without this flag addRigidBody would overwrite the body's gravity with the world's, undoing
  // setUseGravity(false) whenever the body is re-added.
  body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body_->setActivationState(DISABLE_DEACTIVATION);
  body_->setDamping(drag_, angularDrag_);
  previous_ = t;
  frozenPosition_ = t.getOrigin();
  updateMassProps();
  addToWorld();
}

PhysicsBody::~PhysicsBody() { removeFromWorld(); }

void PhysicsBody::addToWorld() {
  if (inWorld_) return;
  world_->dynamics()->addRigidBody(body_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  inWorld_ = true;
}

void PhysicsBody::removeFromWorld() {
  if (!inWorld_) return;
  world_->dynamics()->removeRigidBody(body_.get());
  inWorld_ = false;
}

// Swaps in a fresh compound while the body is out of the world, so that re-adding it gives Bullet
// new bounds and contact pairs. A body that was not in the world stays out.
void PhysicsBody::rebuildShape() {
  const bool was = inWorld_;
  removeFromWorld();
  compound_ = std::make_unique<btCompoundShape>();
  childShapes_.clear();
  for (PhysicsShape* s : shapes_) {
    // childShapes_ grows in step with the compound, so a Bullet child index finds its shape in
    // shapeForChild. With solid A, trigger B and solid C, the children are A at 0 and C at 1.
    if (!s->enabled_ || !s->inWorld_ || s->trigger_) continue;
    compound_->addChildShape(s->local_, s->shape_.get());
    childShapes_.push_back(s);
  }
  body_->setCollisionShape(childShapes_.empty() ? static_cast<btCollisionShape*>(empty_.get()) : compound_.get());
  if (!childShapes_.empty()) {
    // The compound is one collision object with a single friction and restitution, so the first
    // solid shape sets them for the whole body.
    const PhysicsShape* first = childShapes_.front();
    body_->setFriction(first->friction);
    body_->setRestitution(first->restitution);
  }
  updateMassProps();
  if (was) addToWorld();
}

void PhysicsBody::updateMassProps() {
  int flags = body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (kinematic_) {
    body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Zero mass means zero inverse mass, so contacts cannot push a kinematic body; mass_ keeps its
    // value for the return to dynamic.
    body_->setMassProps(0.0f, btVector3(0, 0, 0));
  } else {
    body_->setCollisionFlags(flags);
    btVector3 inertia(0, 0, 0);
    // A body without solid shapes still needs an inertia to turn under torque: 0.4 times the mass
    // on each axis, so 4 for a mass of 10.
    if (!childShapes_.empty()) compound_->calculateLocalInertia(mass_, inertia);
    else inertia = btVector3(1, 1, 1) * (mass_ * 0.4f);
    body_->setMassProps(mass_, inertia);
  }
  body_->updateInertiaTensor();
  // Comes after setMassProps because Bullet turns this acceleration into a force using the current
  // inverse mass.
  body_->setGravity(useGravity_ && !kinematic_ ? world_->gravity() : btVector3(0, 0, 0));
  applyFactors();
}

void PhysicsBody::applyFactors() {
  const int c = constraints_;
  body_->setLinearFactor(btVector3((c & FreezePositionX) ? 0.f : 1.f, (c & FreezePositionY) ? 0.f : 1.f,
                                   (c & FreezePositionZ) ? 0.f : 1.f));
  body_->setAngularFactor(btVector3((c & FreezeRotationX) ? 0.f : 1.f, (c & FreezeRotationY) ? 0.f : 1.f,
                                    (c & FreezeRotationZ) ? 0.f : 1.f));
}

void PhysicsBody::setMass(float m) {
  mass_ = std::max(m, 1e-4f);
  updateMassProps();
}

// Keeps the pose but drops velocities, pending forces and any waiting target, so nothing from the
// old mode carries over. Leaving and rejoining the world lets Bullet sort the body anew as static
// or moving.
void PhysicsBody::setKinematic(bool on) {
  if (on == kinematic_) return;
  const btTransform t = transform();
  removeFromWorld();
  kinematic_ = on;
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->clearForces();
  body_->setWorldTransform(t);
  body_->setInterpolationWorldTransform(t);
  hasKinematicTarget_ = false;
  frozenPosition_ = t.getOrigin();
  updateMassProps();
  addToWorld();
  body_->setActivationState(DISABLE_DEACTIVATION);
}

void PhysicsBody::setUseGravity(bool on) {
  useGravity_ = on;
  body_->setGravity(useGravity_ && !kinematic_ ? world_->gravity() : btVector3(0, 0, 0));
}

void PhysicsBody::setDrag(float d) {
  // drag_ keeps the value as given while the damping passed to Bullet stops at 1: setDrag(3) reads
  // back as 3 but damps as 1.
  drag_ = std::max(0.0f, d);
  body_->setDamping(std::min(drag_, 1.0f), std::min(angularDrag_, 1.0f));
}

void PhysicsBody::setAngularDrag(float d) {
  angularDrag_ = std::max(0.0f, d);
  body_->setDamping(std::min(drag_, 1.0f), std::min(angularDrag_, 1.0f));
}

void PhysicsBody::setConstraints(int bits) {
  constraints_ = bits & FreezeAll;
  frozenPosition_ = transform().getOrigin();
  applyFactors();
  // Stop motion along the newly frozen axes at once.
  body_->setLinearVelocity(body_->getLinearVelocity() * body_->getLinearFactor());
  body_->setAngularVelocity(body_->getAngularVelocity() * body_->getAngularFactor());
}

void PhysicsBody::setLayer(int layer) {
  layer_ = layer & 31;
  if (inWorld_) world_->dynamics()->refreshBroadphaseProxy(body_.get());
}

btTransform PhysicsBody::transform() const { return body_->getWorldTransform(); }

// Writing the interpolation pose too keeps Bullet from taking the jump for motion, and resetting
// previous_ makes interpolatedTransform jump rather than glide. Velocities are kept. A waiting
// kinematic target is dropped, since the next step would undo the teleport with it.
void PhysicsBody::setTransform(const btTransform& t) {
  body_->setWorldTransform(t);
  body_->setInterpolationWorldTransform(t);
  previous_ = t;
  frozenPosition_ = t.getOrigin();
  hasKinematicTarget_ = false;
  if (inWorld_) world_->dynamics()->updateSingleAabb(body_.get());
}

void PhysicsBody::moveKinematic(const btTransform& t) {
  kinematicTarget_ = t;
  hasKinematicTarget_ = true;
}

// alpha runs from 0, the pose before the last step, to 1, the current pose: between x = 2 and x =
// 4, 0.25 gives 2.5.
btTransform PhysicsBody::interpolatedTransform(float alpha) const {
  if (interpolation == RigidbodyInterpolation::None) return transform();
  btTransform out;
  const btTransform cur = transform();
  out.setOrigin(previous_.getOrigin().lerp(cur.getOrigin(), alpha));
  out.setRotation(previous_.getRotation().slerp(cur.getRotation(), alpha));
  return out;
}

btVector3 PhysicsBody::velocity() const { return body_->getLinearVelocity(); }
void PhysicsBody::setVelocity(const btVector3& v) { body_->setLinearVelocity(v * body_->getLinearFactor()); }
btVector3 PhysicsBody::angularVelocity() const { return body_->getAngularVelocity(); }
void PhysicsBody::setAngularVelocity(const btVector3& w) { body_->setAngularVelocity(w * body_->getAngularFactor()); }

btVector3 PhysicsBody::pointVelocity(const btVector3& p) const {
  return body_->getVelocityInLocalPoint(p - body_->getCenterOfMassPosition());
}

// Forces gather until the step, impulses change velocity at once. Acceleration and VelocityChange
// multiply by mass_ to cancel Bullet's division: an acceleration of 5 on a mass of 2 is a force of
// 10.
void PhysicsBody::addForce(const btVector3& f, ForceMode mode) {
  if (kinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      body_->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      body_->applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      body_->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      body_->applyCentralImpulse(f * mass_);
      break;
  }
}

void PhysicsBody::addForceAtPosition(const btVector3& f, const btVector3& p, ForceMode mode) {
  if (kinematic_) return;
  const btVector3 rel = p - body_->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      body_->applyForce(f, rel);
      break;
    case ForceMode::Acceleration:
      body_->applyForce(f * mass_, rel);
      break;
    case ForceMode::Impulse:
      body_->applyImpulse(f, rel);
      break;
    case ForceMode::VelocityChange:
      body_->applyImpulse(f * mass_, rel);
      break;
  }
}

void PhysicsBody::addTorque(const btVector3& t, ForceMode mode) {
  if (kinematic_) return;
  // The last two cases write the velocity directly, so they apply the frozen axes by hand. With a
  // last step of 0.02, an acceleration of 10 adds 0.2 rad/s.
  const btVector3 af = body_->getAngularFactor();
  switch (mode) {
    case ForceMode::Force:
      body_->applyTorque(t);
      break;
    case ForceMode::Impulse:
      body_->applyTorqueImpulse(t);
      break;
    case ForceMode::Acceleration:  // angular acceleration over one step, inertia ignored
      body_->setAngularVelocity(body_->getAngularVelocity() + t * af * world_->lastStep());
      break;
    case ForceMode::VelocityChange:
      body_->setAngularVelocity(body_->getAngularVelocity() + t * af);
      break;
  }
}

void PhysicsBody::addRelativeForce(const btVector3& localF, ForceMode mode) {
  addForce(btMatrix3x3(rotation()) * localF, mode);
}

PhysicsShape* PhysicsBody::shapeForChild(int i) const {
  // An index outside the list falls back to the first solid shape; null means the body has none.
  if (i >= 0 && i < static_cast<int>(childShapes_.size())) return childShapes_[i];
  return childShapes_.empty() ? nullptr : childShapes_.front();
}

void PhysicsBody::beforeStep(float dt) {
  previous_ = transform();
  if (kinematic_) {
    if (hasKinematicTarget_) {
      // Bullet derives the kinematic velocity from the last pose and this one.
      body_->setWorldTransform(kinematicTarget_);
      hasKinematicTarget_ = false;
    }
    (void)dt;
    return;
  }
  if (constraints_ & FreezeRotation) body_->setAngularVelocity(body_->getAngularVelocity() * body_->getAngularFactor());
}

// Frozen axes return exactly to frozenPosition_: if x is frozen at 2 and the step leaves it at
// 2.01, it goes back to 2 while free axes keep their new values.
void PhysicsBody::afterStep() {
  if (kinematic_) return;
  if (constraints_ & FreezePosition) {
    btTransform t = transform();
    btVector3 o = t.getOrigin();
    if (constraints_ & FreezePositionX) o.setX(frozenPosition_.x());
    if (constraints_ & FreezePositionY) o.setY(frozenPosition_.y());
    if (constraints_ & FreezePositionZ) o.setZ(frozenPosition_.z());
    t.setOrigin(o);
    body_->setWorldTransform(t);
    body_->setInterpolationWorldTransform(t);
    body_->setLinearVelocity(body_->getLinearVelocity() * body_->getLinearFactor());
  }
  if (constraints_ & FreezeRotation) body_->setAngularVelocity(body_->getAngularVelocity() * body_->getAngularFactor());
}

RopeVec3 PhysicsBody::anchorPoint(const RopeVec3& localOffset) const { return toRope(transform() * toBt(localOffset)); }

RopeVec3 PhysicsBody::anchorVelocity(const RopeVec3& worldPoint) const {
  if (kinematic_) return toRope(body_->getInterpolationLinearVelocity());
  return toRope(pointVelocity(toBt(worldPoint)));
}

float PhysicsBody::anchorInverseMass() const {
  // Zero marks an anchor that cannot be moved. That takes all three position axes frozen; with one
  // or two frozen, a body of mass 4 still reports 0.25.
  if (kinematic_ || (constraints_ & FreezePosition) == FreezePosition) return 0.0f;
  return 1.0f / mass_;
}

void PhysicsBody::applyAnchorImpulse(const RopeVec3& impulse, const RopeVec3& worldPoint) {
  addForceAtPosition(toBt(impulse), toBt(worldPoint), ForceMode::Impulse);
}

}  // namespace engine
