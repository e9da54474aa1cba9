#pragma once
#include <cstdint>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Quaternion.h"

namespace engine {

class Collider;
class PhysicsWorld;
class RopeAnchor;
class RopeSolver;
class Rigidbody;
class Transform;

struct RaycastHitInfo {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Vector2 textureCoord;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;
};

// The scene-facing physics: one rigid-body world and one rope solver per scene, stepped once per
// fixed step (after the scripts' FixedUpdate, before the physics-step tweens). A step, in order:
// transforms written to bodies (teleports, kinematic targets) and moved static colliders, the
// ropes (two-way attachments move their bodies within the substeps), the bodies with their
// vehicles, transforms read back, contacts delivered to the components of both objects (the
// collider's object and, when different, its body's object). The world goes with the scene that
// filled it; gravity and the layer collision matrix are settings that outlive it.
class Physics {
 public:
  static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
  static PhysicsWorld& World();
  static RopeSolver& Ropes();
  // Whether the scene has a world yet (queries that must not create one).
  static bool HasWorld();
  // Every rope lets go of an anchor that is going away.
  static void ForgetAnchor(const RopeAnchor* anchor);
  static void SetGravity(const Vector3& g);
  static Vector3 gravity();
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHitInfo* hit = nullptr,
                      float maxDistance = 1e6f, uint32_t layerMask = AllLayers, bool hitTriggers = false);
  // Runs one physics step now (tests); the loop does this on its own every fixed step.
  static void Step(float dt);
  static uint64_t stepCount();
  // Drops the world, the ropes and the settings (engine reset).
  static void Reset();

  // Registry used by the components.
  static void Register(Rigidbody* rb);
  static void Unregister(Rigidbody* rb);
  static void Register(Collider* c);
  static void Unregister(Collider* c);
};

}  // namespace engine
