#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class PhysicsJoint;
class Rigidbody;

// Holds its object's Rigidbody fixed to another body (or to the world) in the pose they have when
// connected. Goes with its component; a body that goes away takes the joint with it.
class FixedJoint : public Component {
 public:
  // Joins the bodies now; null joins the world. A second call replaces the joint.
  void Connect(Rigidbody* other);
  Rigidbody* connectedBody() const { return connected_.get(); }
  bool connected() const;

  void OnDestroy() override;

 private:
  void Release();
  Ref<Rigidbody> connected_;
  PhysicsJoint* joint_ = nullptr;
};

}  // namespace engine
