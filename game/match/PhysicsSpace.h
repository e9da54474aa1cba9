#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/rope/RopeSolver.h"

class MatchRigidbody;
class MatchCollider;

// The physics of one game scene: the rigid-body world and the rope solver, stepped once per
// physics step of the engine's loop (ropes first, then the bodies with their vehicles), with
// the contacts handed to the scene objects of the two shapes. Everything that lives in it holds
// it, so it goes away with the last of them (a scene reload builds a new one).
class PhysicsSpace : public engine::PhysicsContactListener {
 public:
  PhysicsSpace();
  ~PhysicsSpace() override;
  PhysicsSpace(const PhysicsSpace&) = delete;
  PhysicsSpace& operator=(const PhysicsSpace&) = delete;

  // The scene's space (made on first use).
  static std::shared_ptr<PhysicsSpace> Current();
  // The scene's space when one exists.
  static PhysicsSpace* Existing();

  engine::PhysicsWorld& world() { return world_; }
  engine::RopeSolver& ropes() { return solver_; }

  // One physics step of dt seconds (the engine hook calls it with the fixed step).
  void Step(float dt);
  uint64_t steps() const { return steps_; }

  void Register(MatchRigidbody* b);
  void Unregister(MatchRigidbody* b);
  void Register(MatchCollider* staticShape);
  void Unregister(MatchCollider* staticShape);

  void onContact(const engine::ContactEvent& e) override;

  static btVector3 ToBt(const engine::Vector3& v) { return {v.x, v.y, v.z}; }
  static engine::Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
  static btQuaternion ToBt(const engine::Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
  static engine::Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

 private:
  engine::PhysicsWorld world_;
  engine::RopeSolver solver_;
  std::vector<MatchRigidbody*> bodies_;
  std::vector<MatchCollider*> statics_;
  uint64_t hook_ = 0;
  uint64_t steps_ = 0;
};
