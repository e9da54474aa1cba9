#pragma once
// The rigid-body world on Bullet: one fixed step at a time (same build and input, same result),
// bodies, shapes, joints, layers 0-31 with a collision matrix, trigger and collision events
// (enter / stay / exit once per transition), ray casts with a layer mask, and hooks that run
// before each step (vehicles, ropes) and after it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld {
 public:
  static constexpr int kShapeObject = 1;  // btCollisionObject user index: a PhysicsShape's own object
  static constexpr int kBodyObject = 2;   // a PhysicsBody

  explicit PhysicsWorld(const btVector3& gravity = btVector3(0, -9.81f, 0));
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  btDiscreteDynamicsWorld* dynamics() { return world_.get(); }
  btVector3 gravity() const { return gravity_; }
  void setGravity(const btVector3& g);

  // Layers: every pair collides unless switched off.
  void setLayerCollision(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;

  // One fixed step: pre-step hooks (by order), kinematic targets and trigger poses, the Bullet
  // step, constraint fixes, contact events, post-step hooks.
  void step(float dt);
  float lastStep() const { return lastDt_; }
  uint64_t stepCount() const { return steps_; }
  uint64_t addPreStepHook(std::function<void(float dt)> fn, int order = 0);
  uint64_t addPostStepHook(std::function<void(float dt)> fn, int order = 0);
  void removeHook(uint64_t id);

  // Objects. The world owns them; destroy through the world.
  PhysicsBody* createBody(float mass, const btTransform& pose, int layer = 0);
  void destroyBody(PhysicsBody* body);  // also destroys its shapes and joints
  PhysicsShape* createShape(const ShapeDesc& desc, PhysicsBody* body, const btTransform& pose, int layer = 0,
                            bool trigger = false);
  void destroyShape(PhysicsShape* shape);
  PhysicsJoint* createFixedJoint(PhysicsBody* a, PhysicsBody* b);
  PhysicsJoint* createConfigurableJoint(PhysicsBody* a, PhysicsBody* b, const JointDesc& desc);
  void destroyJoint(PhysicsJoint* joint);  // no-op for a joint the world no longer holds
  bool ownsJoint(const PhysicsJoint* joint) const;
  size_t bodyCount() const { return bodies_.size(); }

  // Closest hit along from + dir * [0, maxDistance] on enabled shapes whose layer is in the
  // mask; triggers only when asked; never the shapes of `ignoreBody`.
  bool raycast(const btVector3& from, const btVector3& dir, float maxDistance, uint32_t layerMask, RaycastHit* hit,
               bool hitTriggers = false, const PhysicsBody* ignoreBody = nullptr) const;

  void setContactListener(PhysicsContactListener* l) { listener_ = l; }

  // Filters used by Bullet (internal).
  bool shapeCollidable(const btCollisionObject* o) const;
  int objectLayer(const btCollisionObject* o) const;
  PhysicsBody* ownerBody(const btCollisionObject* o) const;
  bool isTriggerObject(const btCollisionObject* o) const;
  void shapeGoingAway(PhysicsShape* s, bool deliverExit);

 private:
  struct Hook {
    uint64_t id;
    int order;
    std::function<void(float)> fn;
  };
  struct PairState {
    ContactEvent last;
    uint64_t seenStep = 0;
  };
  void gatherContacts();
  void runHooks(std::vector<Hook>& hooks, float dt);

  btVector3 gravity_;
  uint32_t layerMatrix_[32];
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::map<uint32_t, std::unique_ptr<PhysicsBody>> bodies_;
  std::map<uint32_t, std::unique_ptr<PhysicsShape>> shapes_;
  std::vector<std::unique_ptr<PhysicsJoint>> joints_;
  std::vector<Hook> preHooks_, postHooks_;
  std::map<std::pair<uint32_t, uint32_t>, PairState> pairs_;
  std::vector<ContactEvent> pendingExits_;
  PhysicsContactListener* listener_ = nullptr;
  uint32_t nextId_ = 1;
  uint64_t nextHook_ = 1;
  uint64_t steps_ = 0;
  float lastDt_ = 0.02f;
};

}  // namespace engine
