/*
 * Builds the Bullet shape for a collider description and puts it into the world in one of two
 * ways. A static shape or a trigger gets a collision object of its own, while a solid shape on a
 * body becomes a child of that body's compound through rebuildShape. Changes that replace the
 * Bullet shape or switch between the two ways detach first and attach again afterwards, so that
 * neither the world nor a compound is left holding a freed shape.
 */
#include "engine/physics/PhysicsShape.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

PhysicsShape::PhysicsShape(PhysicsWorld* w, uint32_t id, const ShapeDesc& d, PhysicsBody* body, const btTransform& pose,
                           int layer)
    : world_(w), id_(id), desc_(d), body_(body), local_(pose), layer_(layer) {
  buildShape();
}

PhysicsShape::~PhysicsShape() = default;

void PhysicsShape::buildShape() {
  // Freed from the outside in: a scaled shape refers to innerShape_, which refers to
  // meshInterface_.
  shape_.reset();
  innerShape_.reset();
  meshInterface_.reset();
  const btVector3 s = desc_.scale.absolute();
  switch (desc_.type) {
    case ShapeType::Box:
      // Bullet boxes take half extents: size (2, 1, 1) with scale (1, 3, 1) gives (1, 1.5, 0.5).
      shape_ = std::make_unique<btBoxShape>((desc_.size * s * 0.5f).absolute());
      break;
    case ShapeType::Sphere:
      // A sphere cannot stretch, so the largest scale axis wins: radius 0.5 at scale (1, 2, 1)
      // becomes 1.
      shape_ = std::make_unique<btSphereShape>(desc_.radius * s[s.maxAxis()]);
      break;
    case ShapeType::Capsule: {
      const int ax = desc_.direction < 0 || desc_.direction > 2 ? 1 : desc_.direction;
      const float r = desc_.radius * std::max(s[(ax + 1) % 3], s[(ax + 2) % 3]);
      // Bullet wants the cylinder part without the caps: height 2 and radius 0.5 give 1. A height
      // below the diameter gives 0, which leaves a sphere.
      const float cyl = std::max(0.0f, desc_.height * s[ax] - 2.0f * r);
      if (ax == 0) shape_ = std::make_unique<btCapsuleShapeX>(r, cyl);
      else if (ax == 2) shape_ = std::make_unique<btCapsuleShapeZ>(r, cyl);
      else shape_ = std::make_unique<btCapsuleShape>(r, cyl);
      break;
    }
    case ShapeType::Mesh: {
      const MeshData* m = desc_.mesh.get();
      // A solid mesh on a body becomes a convex hull; static meshes and triggers keep their
      // triangles unless convex is set. The choice depends on trigger_, which is why setTrigger
      // rebuilds meshes.
      const bool hull = desc_.convex || (body_ && !trigger_);
      if (!m || m->vertices.empty() || m->indices.size() < 3) {
        shape_ = std::make_unique<btSphereShape>(0.01f);  // nothing to collide with: a speck
        break;
      }
      if (hull) {
        auto h = std::make_unique<btConvexHullShape>();
        for (const btVector3& v : m->vertices) h->addPoint(v * s, false);
        h->recalcLocalAabb();
        shape_ = std::move(h);
      } else {
        // Bullet reads the vertices and indices in place without copying them, so desc_.mesh has
        // to keep the MeshData alive as long as this shape is used.
        meshInterface_ = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(m->indices.size() / 3), const_cast<int*>(m->indices.data()), 3 * sizeof(int),
            static_cast<int>(m->vertices.size()), const_cast<btScalar*>(&m->vertices[0][0]), sizeof(btVector3));
        innerShape_ = std::make_unique<btBvhTriangleMeshShape>(meshInterface_.get(), true);
        if (s == btVector3(1, 1, 1)) shape_ = std::move(innerShape_);
        else
          shape_ = std::make_unique<btScaledBvhTriangleMeshShape>(
              static_cast<btBvhTriangleMeshShape*>(innerShape_.get()), s);
      }
      break;
    }
  }
  shape_->setUserPointer(this);
}

void PhysicsShape::attach() {
  if (inWorld_ || !enabled_) return;
  if (ownObject()) {
    if (!object_) object_ = std::make_unique<btCollisionObject>();
    object_->setCollisionShape(shape_.get());
    object_->setUserPointer(this);
    object_->setUserIndex(PhysicsWorld::kShapeObject);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object_->setCollisionFlags(flags);
    object_->setFriction(friction);
    object_->setRestitution(restitution);
    object_->setWorldTransform(worldTransform());
    object_->setActivationState(DISABLE_DEACTIVATION);
    world_->dynamics()->addCollisionObject(object_.get(), btBroadphaseProxy::DefaultFilter,
                                           btBroadphaseProxy::AllFilter);
    inWorld_ = true;
  } else {
    // Set before the rebuild, because rebuildShape skips shapes that are not marked as in the
    // world. detach clears it first for the same reason.
    inWorld_ = true;
    body_->rebuildShape();
  }
}

void PhysicsShape::detach() {
  if (!inWorld_) return;
  inWorld_ = false;
  // object_ can outlive its use, for example after a trigger turns solid, so the broadphase handle
  // tells whether it is really in the world.
  if (object_ && object_->getBroadphaseHandle()) world_->dynamics()->removeCollisionObject(object_.get());
  if (body_) body_->rebuildShape();
}

void PhysicsShape::setEnabled(bool on) {
  if (on == enabled_) return;
  if (!on) {
    world_->shapeGoingAway(this, true);
    detach();
    enabled_ = false;
  } else {
    enabled_ = true;
    attach();
  }
}

void PhysicsShape::setTrigger(bool on) {
  if (on == trigger_) return;
  const bool was = enabled_ && inWorld_;
  if (was) {
    // Reported while the shape is still attached and trigger_ still has its old value.
    world_->shapeGoingAway(this, true);
    detach();
  }
  trigger_ = on;
  if (desc_.type == ShapeType::Mesh) buildShape();
  if (was) attach();
}

void PhysicsShape::setLayer(int layer) {
  layer_ = layer & 31;
  if (object_ && object_->getBroadphaseHandle()) world_->dynamics()->refreshBroadphaseProxy(object_.get());
}

void PhysicsShape::setDesc(const ShapeDesc& d) {
  const bool was = enabled_ && inWorld_;
  if (was) detach();
  desc_ = d;
  buildShape();
  if (was) attach();
}

void PhysicsShape::setLocalTransform(const btTransform& t) {
  local_ = t;
  if (!inWorld_) return;
  // A solid child has no object to move, so its body rebuilds the compound, which also updates the
  // inertia for the new placement.
  if (ownObject()) object_->setWorldTransform(worldTransform());
  else body_->rebuildShape();
}

btTransform PhysicsShape::worldTransform() const { return body_ ? body_->transform() * local_ : local_; }

void PhysicsShape::setWorldTransform(const btTransform& t) {
  if (body_) local_ = body_->transform().inverse() * t;
  else local_ = t;
  if (inWorld_ && object_) object_->setWorldTransform(worldTransform());
}

}  // namespace engine
