#pragma once
// A shape the rope particles cannot enter: a plane (ground) or a sphere (for example a broken-off
// car part). A collider may follow a RopeAnchor; its centre is then in the anchor's local frame.
#include "engine/rope/RopeAnchor.h"
#include "engine/rope/RopeVec3.h"

namespace engine {

struct RopeCollider {
  enum class Shape { Plane, Sphere };
  Shape shape = Shape::Sphere;
  RopeVec3 center;           // sphere centre, or a point on the plane
  RopeVec3 normal{0, 1, 0};  // plane normal (unit)
  float radius = 0.5f;       // sphere radius
  float friction = 0.3f;     // 0 = slides freely, 1 = sticks
  const RopeAnchor* follow = nullptr;
  bool enabled = true;

  RopeVec3 worldCenter() const { return follow ? follow->anchorPoint(center) : center; }
};

}  // namespace engine
