#pragma once
// Plain types of the rigid-body layer (Bullet underneath). Vectors are Bullet's, so this layer
// needs nothing from the engine core.
#include <btBulletDynamicsCommon.h>

#include <cstdint>

namespace engine {

class PhysicsShape;

// How AddForce values are read: force (N, over the step), acceleration (m/s^2, mass ignored),
// impulse (N s, at once), velocity change (m/s, at once, mass ignored).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// The rigid-body constraint bit set.
enum RigidbodyConstraints : int {
  RigidbodyConstraintsNone = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezePosition = 14,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezeRotation = 112,
  FreezeAll = 126,
};

enum class RigidbodyInterpolation { None, Interpolate };

enum class ShapeType { Box, Sphere, Capsule, Mesh };

enum class ContactPhase { Enter, Stay, Exit };

struct RaycastHit {
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 0, 0};
  float distance = 0.0f;
  btVector3 textureCoord{0, 0, 0};  // (u, v, 0) on mesh colliders with texture coordinates
  int triangleIndex = -1;
  PhysicsShape* shape = nullptr;
};

// One contact transition or persistence between two shapes, delivered once per pair and step.
struct ContactEvent {
  ContactPhase phase = ContactPhase::Enter;
  bool trigger = false;  // at least one of the two is a trigger
  PhysicsShape* a = nullptr;
  PhysicsShape* b = nullptr;
  btVector3 point{0, 0, 0};             // first contact point (world)
  btVector3 normal{0, 0, 0};            // from b towards a
  btVector3 relativeVelocity{0, 0, 0};  // velocity of a minus velocity of b at the point
  float impulse = 0.0f;                 // total normal impulse of the step
  int contactCount = 0;
};

class PhysicsContactListener {
 public:
  virtual ~PhysicsContactListener() = default;
  virtual void onContact(const ContactEvent& e) = 0;
};

}  // namespace engine
