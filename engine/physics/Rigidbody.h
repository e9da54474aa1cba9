#pragma once
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsBody;
class RopeAnchor;

// A dynamic or kinematic body for its object. Colliders on the object and its children (without a
// body of their own) form its shape. The transform follows the body after every physics step;
// moving the transform from code teleports the body; a kinematic body follows its transform.
// Switching the object off takes the body out of play (kinematic, shapes off) until it is back.
class Rigidbody : public Component {
 public:
  float mass() const { return mass_; }
  void SetMass(float m);
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool on);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  float drag() const { return drag_; }
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  int constraints() const { return constraints_; }
  void SetConstraints(int bits);
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
  // Drawn between its last two physics steps: the body's interpolation and the object's
  // InterpolatedTransform, when it has one.
  void SetInterpolation(bool on);

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& w);
  Vector3 position() const;
  Quaternion rotation() const;
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);
  void AddForce(const Vector3& f, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& f, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& f, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& t, ForceMode mode = ForceMode::Force);
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  PhysicsBody* body();  // created on first use
  // What a rope end fastens to: the body, two-way.
  RopeAnchor* ropeAnchor();
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Physics step plumbing.
  void PushTransform();
  void PullTransform();

 private:
  void EnsureBody();
  PhysicsBody* body_ = nullptr;
  float mass_ = 1.f;
  bool kinematic_ = false, useGravity_ = true;
  float drag_ = 0.f, angularDrag_ = 0.05f;
  int constraints_ = 0;
  Vector3 lastPos_;
  Quaternion lastRot_;
  bool suspended_ = false;
};

}  // namespace engine
