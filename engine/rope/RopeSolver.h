#pragma once
// Steps a set of ropes: every physics step is split into `substeps` substeps; each substep
// integrates the particles, pins the attached ends, solves the rope's elements, resolves rope
// colliders, updates velocities, reports the element forces and tears. A plain chain (element k
// joins particles k and k + 1) is solved directly, all its elements at once, so it stretches by
// its compliance times its tension at any substep count and mass ratio; any other rope is solved
// batch after batch, `iterations` passes a substep.
// Run it before the rigid-body step: two-way attachments read their body's state, move it as a
// particle of the body's mass during the substeps, and hand the rope's pull back as an impulse.
#include <vector>

#include "engine/rope/Rope.h"
#include "engine/rope/RopeBackend.h"
#include "engine/rope/RopeCollider.h"

namespace engine {

class RopeSolver {
 public:
  int substeps = 7;
  RopeBackend backend = RopeBackend::Simd;
  RopeVec3 gravity{0.0f, -9.81f, 0.0f};
  bool enabled = true;

  void addRope(Rope* rope);  // not owned
  void removeRope(Rope* rope);
  const std::vector<Rope*>& ropes() const { return ropes_; }
  void addCollider(RopeCollider* collider);  // not owned
  void removeCollider(RopeCollider* collider);
  // Clears the anchor from every rope and collider (call before the anchor goes away).
  void forgetAnchor(const RopeAnchor* anchor);

  void step(float dt);
  float lastSubstepLength() const { return lastH_; }

  struct RopeStep;  // one rope's working state through a step

 private:
  struct Pin {
    int particle;
    RopeVec3 from, to;
  };
  struct Proxy {
    int particle;
    int attachment;
    RopeVec3 predicted, impulse, accel;
  };
  // Between two attached particles of an inextensible plain chain: the distance may not exceed
  // the sum of the rest lengths. A body that drifted past it during its own step is pulled back
  // before the substeps; inside them the direct solve couples the bodies at the ends through the
  // whole chain at once.
  struct Tether {
    int a, b;
    float rest;
  };
  void stepGroup(RopeStep* const* group, size_t count, float dt, int n);
  void beginStep(RopeStep& st, float dt, float h);  // attachments, tethers, damping
  void integrate(RopeStep& st, int s, int n, float h);
  void solveChains(RopeStep* const* group, size_t count, int pass, float h);
  void solveConstraints(RopeStep& st, float h);
  void finishSubstep(RopeStep& st, int s, int n, float h);  // collisions, velocities, forces, tears
  void endStep(RopeStep& st);                               // the impulses go to the bodies
  void buildTethers(RopeStep& st);
  RopeVec3 dampingReference(const RopeStep& st, float dt) const;
  void refreshEnabled(RopeStep& st);
  void collide(RopeStep& st);
  void reportForces(RopeStep& st, float h);
  void tearQueued(RopeStep& st);

  std::vector<Rope*> ropes_;
  std::vector<RopeCollider*> colliders_;
  float lastH_ = 0.0f;
};

}  // namespace engine
