#pragma once
#include <cstdint>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Quaternion.h"

namespace engine {

class Collider;
class PhysicsWorld;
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

// The scene-facing physics: one rigid-body world stepped once per fixed step (after the scripts'
// FixedUpdate), transforms written to bodies before the step and read back after it, contacts
// delivered to the components of both objects after the step.
class Physics {
 public:
  static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
  static PhysicsWorld& World();
  static void SetGravity(const Vector3& g);
  static Vector3 gravity();
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHitInfo* hit = nullptr,
                      float maxDistance = 1e6f, uint32_t layerMask = AllLayers, bool hitTriggers = false);
  // Runs one physics step now (tests); the loop does this on its own every fixed step.
  static void Step(float dt);
  static void Reset();

  // Registry used by the components.
  static void Register(Rigidbody* rb);
  static void Unregister(Rigidbody* rb);
  static void Register(Collider* c);
  static void Unregister(Collider* c);
};

}  // namespace engine
