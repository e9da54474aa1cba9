#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsBody.h"

class PhysicsSpace;

// A scene object's rigid body in the scene's physics space. The body starts at the object's
// world pose; a moving body writes its pose back to the object after every physics step, a
// kinematic one follows the object. Switching the object off takes the body out of play.
class MatchRigidbody : public engine::Component {
 public:
  // Set before the object wakes.
  float initialMass = 1000.f;
  bool initialKinematic = false;
  int initialConstraints = 0;
  bool initialUseGravity = true;
  float initialDrag = 0.f, initialAngularDrag = 0.05f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  engine::PhysicsBody* body() { return body_; }
  bool EnsureBody();

  bool isKinematic() const { return body_ ? body_->isKinematic() : initialKinematic; }
  void SetKinematic(bool on);
  int constraints() const { return body_ ? body_->constraints() : initialConstraints; }
  void SetConstraints(int bits);
  float mass() const { return body_ ? body_->mass() : initialMass; }
  void SetMass(float m);
  engine::Vector3 velocity() const;
  void SetVelocity(const engine::Vector3& v);
  void AddForce(const engine::Vector3& f, engine::ForceMode mode = engine::ForceMode::Force);
  void SetInterpolation(bool on);

  // Called by the space around each physics step.
  void BeforeStep();
  void AfterStep();

 private:
  std::shared_ptr<PhysicsSpace> space_;
  engine::PhysicsBody* body_ = nullptr;
  bool parked_ = false, parkedKinematic_ = false;
};
