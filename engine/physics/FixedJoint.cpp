/*
 * Connects the object's Rigidbody to another through a joint that the physics world owns. The
 * world may drop the joint first, so connected() asks it about the stored pointer before reading
 * userData, and Release destroys the joint only if that succeeds.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void FixedJoint::Connect(Rigidbody* other) {
  Release();
  auto* own = GetComponent<Rigidbody>();
  if (!own) return;
  connected_ = other;
  joint_ = Physics::World().createFixedJoint(own->body(), other ? other->body() : nullptr);
  if (joint_) joint_->userData = this;
}

bool FixedJoint::connected() const {
  return joint_ && Physics::HasWorld() && Physics::World().ownsJoint(joint_) && joint_->userData == this;
}

void FixedJoint::Release() {
  if (connected()) Physics::World().destroyJoint(joint_);
  joint_ = nullptr;
  connected_ = nullptr;
}

void FixedJoint::OnDestroy() { Release(); }

}  // namespace engine
