/*
 * Builds small ropes, advances them in fixed 0.02 s steps and compares tension, swing period and
 * positions with values worked out from statics or theory. The solver gets each rope by pointer,
 * so results are read back from the same rope object after stepping. Attached bodies are
 * integrated right after each solver step, which adds gravity and outside force to the velocity
 * the rope's impulses have changed. Tension checks wait for the motion to die down first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/rope/Rope.h"
#include "engine/rope/RopeSolver.h"
#include "tests/engine/rope/RopeTestBody.h"

using namespace engine;

namespace {

constexpr float kDt = 0.02f;

// A vertical chain pinned at the top whose last particle carries `load` kg.
Rope hangingChain(int particles, float particleMass, float load, float length) {
  // Line gives all particles the same mass, so the pin and the load are set afterwards. Mass 0
  // makes a particle immovable. With fewer than two particles the load would overwrite the pin.
  Rope r = Rope::line({0, 0, 0}, {0, -length, 0}, particles, particleMass);
  r.setMass(0, 0.0f);
  r.setMass(particles - 1, load);
  return r;
}

}  // namespace

TEST(RopeSolver, HangingMassReportsItsWeight) {
  for (RopeBackend backend : {RopeBackend::Scalar, RopeBackend::Simd}) {
    Rope r = hangingChain(12, 0.5f, 20.0f, 3.0f);
    r.damping = 2.0f;
    RopeSolver solver;
    solver.substeps = 8;
    solver.backend = backend;
    solver.addRope(&r);
    for (int i = 0; i < 400; ++i) solver.step(kDt);
    const float weight = 20.0f * 9.81f;
    // The last element holds only the 20 kg load, 196.2 N. Element 0 also holds the ten 0.5 kg
    // particles between its pinned end and the load: 25 kg, or 245.25 N.
    const int last = r.constraintCount() - 1;
    EXPECT_NEAR(r.constraintTension(last), weight, 0.02f * weight);
    // The top element carries the chain as well.
    const float total = (20.0f + 10 * 0.5f) * 9.81f;
    EXPECT_NEAR(r.constraintTension(0), total, 0.02f * total);
    EXPECT_LT(r.constraintForce(last), 0.0f);  // stretched elements have a negative force
  }
}

TEST(RopeSolver, HeavyBodyHangingFromAPinnedEndReportsItsWeight) {
  // 1000 kg on a chain of 0.5 kg particles: the light chain must not stretch or jitter.
  PointRopeAnchor top({0, 0, 0});
  ropetest::TestBody load;
  load.position = {0, -3, 0};
  load.gravity = {0, -9.81f, 0};
  Rope r = Rope::line(top.position, load.position, 20, 0.5f);
  r.damping = 1.0f;
  r.attach(0, &top, {}, RopeAttachmentMode::Static);
  r.attach(19, &load);
  RopeSolver solver;
  solver.substeps = 8;
  solver.addRope(&r);
  // Extreme start values let the first sample replace both. Checking the minimum and the maximum
  // over the last 100 steps exposes jitter that an average would hide.
  float lo = 1e9f, hi = 0.0f;
  for (int i = 0; i < 500; ++i) {
    solver.step(kDt);
    load.integrate(kDt);
    if (i >= 400) {
      // Twenty particles make 19 elements, so 18 is the one next to the load.
      lo = std::min(lo, r.constraintTension(18));
      hi = std::max(hi, r.constraintTension(18));
    }
  }
  const float weight = 1000.0f * 9.81f;
  EXPECT_NEAR(lo, weight, 0.02f * weight);
  EXPECT_NEAR(hi, weight, 0.02f * weight);
  EXPECT_NEAR(load.position.y, -3.0f, 0.03f);
  EXPECT_LT(std::fabs(load.velocity.y), 0.01f);
}

TEST(RopeSolver, PendulumPeriodMatchesTheory) {
  const float length = 2.0f, angle = 0.1f;
  Rope r;
  r.addParticle({0, 0, 0}, 0.0f);
  r.addParticle({length * std::sin(angle), -length * std::cos(angle), 0}, 1.0f);
  r.addConstraint(0, 1);
  RopeSolver solver;
  solver.substeps = 8;
  solver.addRope(&r);
  // Time of the downward zero crossings of x, interpolated inside the step.
  std::vector<double> crossings;
  float prevX = r.position(1).x;
  // Counting downward crossings alone gives one per full swing. Six of them span five periods and
  // need about 15 s; the 30 s cap ends the loop if the swing never comes.
  for (int i = 1; i <= 1500 && crossings.size() < 6; ++i) {
    solver.step(kDt);
    float x = r.position(1).x;
    // With prevX = 0.03 and x = -0.01 the crossing lies 0.75 into the step, so for i = 36 it is at
    // 35.75 * 0.02 = 0.715 s.
    if (prevX > 0.0f && x <= 0.0f) crossings.push_back((i - 1 + prevX / (prevX - x)) * kDt);
    prevX = x;
  }
  // Must stop the test here, since front(), back() and the divisor below need at least two
  // crossings.
  ASSERT_GE(crossings.size(), 6u);
  const double measured = (crossings.back() - crossings.front()) / (crossings.size() - 1);
  // The last factor corrects the small-angle period for the amplitude: 1 + 0.01 / 16 = 1.000625 at
  // 0.1 rad.
  const double expected = 2.0 * M_PI * std::sqrt(length / 9.81) * (1.0 + angle * angle / 16.0);
  EXPECT_NEAR(measured, expected, 0.005 * expected);
}

TEST(RopeSolver, BackendsAgree) {
  // Both runs share this one setup, so the backend is the only difference. The rope is pinned at
  // one end and drops across the ball, whose top is at y = 1.5, which brings contacts into the
  // comparison.
  auto run = [](RopeBackend backend) {
    Rope r = Rope::line({0, 2, 0}, {6, 2, 0}, 30, 0.3f);
    r.setMass(0, 0.0f);
    r.damping = 0.1f;
    RopeCollider ground;
    ground.shape = RopeCollider::Shape::Plane;
    RopeCollider ball;
    ball.center = {3, 0.5f, 0};
    ball.radius = 1.0f;
    RopeSolver s;
    s.substeps = 7;
    s.backend = backend;
    s.addRope(&r);
    s.addCollider(&ground);
    s.addCollider(&ball);
    for (int i = 0; i < 300; ++i) s.step(kDt);
    return r;
  };
  Rope a = run(RopeBackend::Scalar), b = run(RopeBackend::Simd);
  for (int i = 0; i < a.particleCount(); ++i) {
    EXPECT_NEAR(a.position(i).x, b.position(i).x, 1e-4f);
    EXPECT_NEAR(a.position(i).y, b.position(i).y, 1e-4f);
    EXPECT_NEAR(a.position(i).z, b.position(i).z, 1e-4f);
  }
  for (int c = 0; c < a.constraintCount(); ++c)
    EXPECT_NEAR(a.constraintForce(c), b.constraintForce(c), 1e-3f * (1.0f + std::fabs(a.constraintForce(c))));
  // The rope lies on the ball and the ground, not inside them.
  for (int i = 0; i < a.particleCount(); ++i) {
    EXPECT_GT(a.position(i).y, 0.0f);
    EXPECT_GT((a.position(i) - RopeVec3{3, 0.5f, 0}).length(), 1.0f);
  }
}

TEST(RopeSolver, RopeBetweenHeavyBodiesCarriesThePull) {
  for (RopeBackend backend : {RopeBackend::Scalar, RopeBackend::Simd}) {
    const float force = 6000.0f, length = 6.0f;
    ropetest::TestBody left, right;
    left.position = {0, 0, 0};
    right.position = {0, 0, length};
    left.force = {0, 0, -force};
    right.force = {0, 0, force};
    Rope r = Rope::line(left.position, right.position, 30, 2.0f);
    r.damping = 1.0f;
    r.attach(0, &left);
    r.attach(29, &right);
    RopeSolver s;
    s.substeps = 7;
    s.backend = backend;
    s.gravity = {};
    s.addRope(&r);
    double sumTension = 0, sumImpulse = 0;
    int samples = 0;
    for (int i = 0; i < 1000; ++i) {
      s.step(kDt);
      left.integrate(kDt);
      right.integrate(kDt);
      if (i >= 900) {
        // Element 14 is the middle one of 29, far from both attachments.
        sumTension += r.constraintTension(14);
        // Attachment 1 is the right body. Impulse over step time is force: 120 N s in 0.02 s is
        // 6000 N. The rope pulls this body towards -z, hence the minus sign in the check.
        sumImpulse += r.attachment(1).lastImpulse.z / kDt;
        ++samples;
      }
    }
    EXPECT_NEAR(sumTension / samples, force, 0.05 * force);
    EXPECT_NEAR(-sumImpulse / samples, force, 0.05 * force);
    // Settled: the bodies no longer fly apart.
    EXPECT_LT(std::fabs(right.velocity.z), 0.05f);
    EXPECT_LT(r.currentLength(), 1.1f * length);
  }
}
