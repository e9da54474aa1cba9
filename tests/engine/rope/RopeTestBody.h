#pragma once
// A point-mass body for the rope tests: integrates its own force after the rope has pushed on it.
#include "engine/rope/RopeAnchor.h"

namespace ropetest {

struct TestBody : engine::RopeAnchor {
  engine::RopeVec3 position, velocity, force, gravity;
  float mass = 1000.0f;
  engine::RopeVec3 anchorPoint(const engine::RopeVec3& o) const override { return position + o; }
  engine::RopeVec3 anchorVelocity(const engine::RopeVec3&) const override { return velocity; }
  float anchorInverseMass() const override { return 1.0f / mass; }
  void applyAnchorImpulse(const engine::RopeVec3& j, const engine::RopeVec3&) override { velocity += j / mass; }
  void integrate(float dt) {
    velocity += (gravity + force / mass) * dt;
    position += velocity * dt;
  }
};

}  // namespace ropetest
