#pragma once
// A collider in the physics world: box, sphere, capsule or triangle mesh. A solid shape on a body
// is a child of the body's compound shape; a shape without a body is a static object; a trigger
// is always an object of its own (it follows its body every step) that reports overlaps and
// never pushes.
#include <memory>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsBody;
class PhysicsWorld;

struct MeshData {
  std::vector<btVector3> vertices;
  std::vector<int> indices;    // three per triangle
  std::vector<btVector3> uvs;  // optional, one per vertex (u, v, 0)
};

struct ShapeDesc {
  ShapeType type = ShapeType::Box;
  btVector3 size{1, 1, 1};  // box: full size
  float radius = 0.5f;      // sphere, capsule
  float height = 2.0f;      // capsule: full height including the caps
  int direction = 1;        // capsule axis: 0 x, 1 y, 2 z
  std::shared_ptr<const MeshData> mesh;
  bool convex = false;  // mesh: convex hull (always used for meshes on moving bodies)
  btVector3 scale{1, 1, 1};
};

class PhysicsShape {
 public:
  PhysicsShape(const PhysicsShape&) = delete;
  PhysicsShape& operator=(const PhysicsShape&) = delete;
  ~PhysicsShape();

  uint32_t id() const { return id_; }
  PhysicsBody* body() const { return body_; }
  const ShapeDesc& desc() const { return desc_; }
  void* userData = nullptr;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool on);
  int layer() const { return layer_; }
  void setLayer(int layer);
  void setDesc(const ShapeDesc& d);  // new size or mesh

  // Pose: relative to the body when on a body, else in the world.
  const btTransform& localTransform() const { return local_; }
  void setLocalTransform(const btTransform& t);
  btTransform worldTransform() const;
  void setWorldTransform(const btTransform& t);  // static shapes

  float friction = 0.6f;
  float restitution = 0.0f;

 private:
  friend class PhysicsWorld;
  friend class PhysicsBody;
  PhysicsShape(PhysicsWorld* w, uint32_t id, const ShapeDesc& d, PhysicsBody* body, const btTransform& pose, int layer);
  void buildShape();
  bool ownObject() const { return !body_ || trigger_; }  // has a collision object of its own
  void attach();                                         // into the world (own object) or into the body's compound
  void detach();

  PhysicsWorld* world_;
  uint32_t id_;
  ShapeDesc desc_;
  PhysicsBody* body_;
  btTransform local_;
  int layer_;
  bool enabled_ = true;
  bool trigger_ = false;
  bool inWorld_ = false;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionShape> innerShape_;  // scaled shapes wrap this
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface_;
  std::unique_ptr<btCollisionObject> object_;  // static or trigger object
};

}  // namespace engine
