#pragma once
// What a rope end can be fastened to. The physics layer implements it for rigid bodies (two-way:
// the rope pushes back through applyAnchorImpulse); a plain transform implements only the position
// and reports an inverse mass of 0, so the rope end simply follows it.
#include "engine/rope/RopeVec3.h"

namespace engine {

class RopeAnchor {
 public:
  virtual ~RopeAnchor() = default;
  // World position of a point given in the anchor's local frame.
  virtual RopeVec3 anchorPoint(const RopeVec3& localOffset) const = 0;
  // World velocity of the anchor at a world point (0 for things that do not move by physics).
  virtual RopeVec3 anchorVelocity(const RopeVec3& worldPoint) const {
    (void)worldPoint;
    return {};
  }
  // Inverse mass seen by the rope; 0 = immovable by the rope (kinematic body, transform).
  virtual float anchorInverseMass() const { return 0.0f; }
  // The rope's pull over one physics step, as an impulse at a world point.
  virtual void applyAnchorImpulse(const RopeVec3& impulse, const RopeVec3& worldPoint) {
    (void)impulse;
    (void)worldPoint;
  }
};

// An anchor at a settable world position (tests, scripted end points, transforms without physics).
class PointRopeAnchor : public RopeAnchor {
 public:
  explicit PointRopeAnchor(RopeVec3 p = {}) : position(p) {}
  RopeVec3 anchorPoint(const RopeVec3& localOffset) const override { return position + localOffset; }
  RopeVec3 position;
};

}  // namespace engine
