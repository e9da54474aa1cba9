#pragma once
// A joint between two bodies (or a body and the world): fixed, or configurable per axis
// (locked, limited, free; in the joint frame at the anchor). Created in its current pose, so it
// starts satisfied. Removable at any time through PhysicsWorld::destroyJoint.
#include <memory>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsBody;

enum class JointMotion { Locked, Limited, Free };

struct JointDesc {
  btVector3 anchor{0, 0, 0};  // in body A's local frame
  JointMotion linear[3] = {JointMotion::Locked, JointMotion::Locked, JointMotion::Locked};
  JointMotion angular[3] = {JointMotion::Locked, JointMotion::Locked, JointMotion::Locked};
  btVector3 linearLimit{0, 0, 0};   // +- metres on limited axes
  btVector3 angularLimit{0, 0, 0};  // +- radians on limited axes
  bool enableCollision = false;     // between the two joined bodies
};

class PhysicsJoint {
 public:
  ~PhysicsJoint();
  PhysicsBody* bodyA() const { return a_; }
  PhysicsBody* bodyB() const { return b_; }  // null: the world
  btTypedConstraint* bullet() { return constraint_.get(); }
  void* userData = nullptr;

 private:
  friend class PhysicsWorld;
  PhysicsJoint(PhysicsBody* a, PhysicsBody* b, std::unique_ptr<btTypedConstraint> c)
      : a_(a), b_(b), constraint_(std::move(c)) {}
  PhysicsBody* a_;
  PhysicsBody* b_;
  std::unique_ptr<btTypedConstraint> constraint_;
};

}  // namespace engine
