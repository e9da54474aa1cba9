#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsShape.h"

class PhysicsSpace;
class MatchRigidbody;

// A collider shape of a scene object: part of the body above it (the nearest MatchRigidbody in
// its parents) or, without one, a static shape that follows the object. Switching the component
// or the object off switches the shape off.
class MatchCollider : public engine::Component {
 public:
  engine::ShapeDesc desc;
  engine::Vector3 center;  // in the object's frame
  bool isTrigger = false;
  int layer = -1;          // -1: the object's layer
  float friction = 0.6f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  engine::PhysicsShape* shape() { return shape_; }
  MatchRigidbody* attachedRigidbody() const { return rb_.get(); }
  void SetTrigger(bool on);
  bool EnsureShape();
  // Static shapes: follow the object's pose.
  void SyncStatic();

  // Builders.
  static MatchCollider* AddBox(engine::GameObject* go, const engine::Vector3& size, const engine::Vector3& center = {},
                               bool trigger = false);
  static MatchCollider* AddSphere(engine::GameObject* go, float radius, const engine::Vector3& center = {},
                                  bool trigger = false);

 private:
  btTransform LocalPose() const;
  void Rebuild();
  std::shared_ptr<PhysicsSpace> space_;
  engine::PhysicsShape* shape_ = nullptr;
  engine::Ref<MatchRigidbody> rb_;
  bool hasBody_ = false;
};
