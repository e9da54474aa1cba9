#pragma once
// Steps a set of ropes: every physics step is split into `substeps` substeps; each substep
// integrates the particles, pins the attached ends, solves the batches of every rope in order,
// resolves rope colliders, updates velocities, reports the element forces and tears.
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

    void addRope(Rope* rope);     // not owned
    void removeRope(Rope* rope);
    const std::vector<Rope*>& ropes() const { return ropes_; }
    void addCollider(RopeCollider* collider);  // not owned
    void removeCollider(RopeCollider* collider);
    // Clears the anchor from every rope and collider (call before the anchor goes away).
    void forgetAnchor(const RopeAnchor* anchor);

    void step(float dt);
    float lastSubstepLength() const { return lastH_; }

private:
    struct Pin { int particle; RopeVec3 from, to; };
    struct Proxy { int particle; int attachment; RopeVec3 predicted, impulse, accel; };
    // Between two attached particles of a straight chain: the distance may not exceed the sum
    // of the rest lengths. It couples heavy bodies at the ends at once, where the light particles
    // alone would let the chain stretch; its force is added to every element it spans.
    struct Tether { int a, b, c0, c1; float rest, lambda; };
    void buildTethers(Rope& r, const std::vector<uint8_t>& special);
    void solveTethers(Rope& r);
    void stepRope(Rope& r, float dt, int n);
    void solveConstraints(Rope& r, float h);
    void collide(Rope& r);
    void reportForces(Rope& r, float h);
    void tearQueued(Rope& r);

    std::vector<Rope*> ropes_;
    std::vector<RopeCollider*> colliders_;
    std::vector<Pin> pins_;
    std::vector<Proxy> proxies_;
    std::vector<Tether> tethers_;
    float lastH_ = 0.0f;
};

}  // namespace engine
