#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/PhysicsShape.h"

namespace engine {

class GameObject;
class Rigidbody;

// Base of the collider components. The shape joins the nearest Rigidbody above it (or is static);
// its layer is the object's layer. Static colliders follow their transform every physics step.
class Collider : public Component {
 public:
  bool isTrigger() const { return trigger_; }
  void SetTrigger(bool on);
  Vector3 center;
  Rigidbody* attachedRigidbody() const { return rigidbody_; }
  PhysicsShape* shape() const { return shape_; }
  float friction = 0.6f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Rebuilds the shape after a size change or a new body.
  void Rebuild();
  // Before each physics step: follows size, centre, layer and (for static shapes) transform changes.
  void SyncStatic();
  void Detach();  // the body is going away

 protected:
  virtual ShapeDesc Describe() const = 0;

 private:
  PhysicsShape* shape_ = nullptr;
  Rigidbody* rigidbody_ = nullptr;
  bool trigger_ = false;
  bool awake_ = false;
  Vector3 lastPos_;
  Quaternion lastRot_;
  int lastLayer_ = -1;
  Vector3 lastCenter_;
};

class BoxCollider : public Collider {
 public:
  Vector3 size{1, 1, 1};
  // Adds a box of the given size (centre in the object's frame) to the object.
  static BoxCollider* Add(GameObject* go, const Vector3& size, const Vector3& center = {}, bool trigger = false);

 protected:
  ShapeDesc Describe() const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  static SphereCollider* Add(GameObject* go, float radius, const Vector3& center = {}, bool trigger = false);

 protected:
  ShapeDesc Describe() const override;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.f;
  int direction = 1;  // 0 x, 1 y, 2 z
 protected:
  ShapeDesc Describe() const override;
};

class MeshCollider : public Collider {
 public:
  std::shared_ptr<const MeshData> mesh;
  bool convex = false;

 protected:
  ShapeDesc Describe() const override;
};

}  // namespace engine
