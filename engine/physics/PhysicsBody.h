#pragma once
// A rigid body: mass, kinematic switch, velocities, forces in four modes, the constraint bit set
// and an interpolation setting. Its solid shapes form one compound shape (centre of mass at the
// body's origin). A body is also a rope anchor: ropes attached to it pull on it (two-way).
#include <memory>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "engine/rope/RopeAnchor.h"

namespace engine {

class PhysicsShape;
class PhysicsWorld;

class PhysicsBody : public RopeAnchor {
 public:
  PhysicsBody(const PhysicsBody&) = delete;
  PhysicsBody& operator=(const PhysicsBody&) = delete;
  ~PhysicsBody() override;

  uint32_t id() const { return id_; }
  void* userData = nullptr;
  btRigidBody* bullet() { return body_.get(); }

  // Mass and kind.
  float mass() const { return mass_; }
  void setMass(float m);
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool on);  // keeps place; velocities start from zero
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  float drag() const { return drag_; }
  float angularDrag() const { return angularDrag_; }
  void setDrag(float linear);
  void setAngularDrag(float angular);
  int constraints() const { return constraints_; }
  void setConstraints(int bits);
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
  int layer() const { return layer_; }
  void setLayer(int layer);

  // Pose. setTransform teleports; moveKinematic sets the pose a kinematic body reaches by the
  // end of the next step (it pushes dynamic bodies on its way).
  btTransform transform() const;
  btVector3 position() const { return transform().getOrigin(); }
  btQuaternion rotation() const { return transform().getRotation(); }
  void setTransform(const btTransform& t);
  void moveKinematic(const btTransform& t);
  btTransform previousTransform() const { return previous_; }
  btTransform interpolatedTransform(float alpha) const;

  // Velocities (world frame; angular in rad/s).
  btVector3 velocity() const;
  void setVelocity(const btVector3& v);
  btVector3 angularVelocity() const;
  void setAngularVelocity(const btVector3& w);
  btVector3 pointVelocity(const btVector3& worldPoint) const;

  // Forces. Nothing happens on kinematic bodies.
  void addForce(const btVector3& f, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(const btVector3& f, const btVector3& worldPoint, ForceMode mode = ForceMode::Force);
  void addTorque(const btVector3& t, ForceMode mode = ForceMode::Force);
  void addRelativeForce(const btVector3& localF, ForceMode mode = ForceMode::Force);

  const std::vector<PhysicsShape*>& shapes() const { return shapes_; }
  PhysicsShape* shapeForChild(int childIndex) const;

  // RopeAnchor.
  RopeVec3 anchorPoint(const RopeVec3& localOffset) const override;
  RopeVec3 anchorVelocity(const RopeVec3& worldPoint) const override;
  float anchorInverseMass() const override;
  void applyAnchorImpulse(const RopeVec3& impulse, const RopeVec3& worldPoint) override;

 private:
  friend class PhysicsWorld;
  friend class PhysicsShape;
  PhysicsBody(PhysicsWorld* w, uint32_t id, float mass, const btTransform& t, int layer);
  void rebuildShape();
  void updateMassProps();
  void applyFactors();
  void addToWorld();
  void removeFromWorld();
  void beforeStep(float dt);
  void afterStep();

  PhysicsWorld* world_;
  uint32_t id_;
  float mass_;
  bool kinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f, angularDrag_ = 0.05f;
  int constraints_ = 0;
  int layer_ = 0;
  bool inWorld_ = false;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btEmptyShape> empty_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<PhysicsShape*> shapes_;       // every shape on this body
  std::vector<PhysicsShape*> childShapes_;  // compound child index -> shape
  btTransform previous_;
  btTransform kinematicTarget_;
  bool hasKinematicTarget_ = false;
  btVector3 frozenPosition_{0, 0, 0};
};

}  // namespace engine
