#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/rope/Rope.h"
#include "engine/rope/RopeSolver.h"

using namespace engine;

namespace {

constexpr float kDt = 0.02f;

// A pinned vertical chain of 1 kg particles, settled, so the tension falls from top to bottom.
struct SettledChain {
  Rope rope = Rope::line({0, 0, 0}, {0, -4, 0}, 9, 1.0f);
  RopeSolver solver;
  SettledChain() {
    rope.setMass(0, 0.0f);
    rope.damping = 2.0f;
    solver.substeps = 8;
    solver.addRope(&rope);
    for (int i = 0; i < 300; ++i) solver.step(kDt);
  }
};

}  // namespace

TEST(RopeTearing, MostStrainedTearFirstAndAtMostTearRatePerSubstep) {
  struct Case {
    float resistance;
    int rate;
    int expectTorn;
  };
  // Settled tensions are about 78, 69, 59, 49, 39, 29, 20, 10 N from the top down.
  const Case cases[] = {
      {5.0f, 1, 1}, {5.0f, 3, 3}, {64.0f, 8, 2}, {200.0f, 8, 0}, {5.0f, 0, 0},
  };
  for (const Case& tc : cases) {
    SettledChain c;
    std::vector<int> torn;
    c.rope.onTorn = [&](Rope&, int e) { torn.push_back(e); };
    c.rope.tearingEnabled = true;
    c.rope.tearResistance = tc.resistance;
    c.rope.tearRate = tc.rate;
    c.solver.substeps = 1;
    c.solver.step(kDt / 8);
    SCOPED_TRACE(testing::Message() << "R=" << tc.resistance << " rate=" << tc.rate);
    ASSERT_EQ(static_cast<int>(torn.size()), tc.expectTorn);
    for (int k = 0; k < tc.expectTorn; ++k) EXPECT_EQ(torn[k], k);  // top elements carry the most
    EXPECT_EQ(c.rope.activeConstraintCount(), 8 - tc.expectTorn);
    EXPECT_EQ(c.rope.tornCount(), tc.expectTorn);
  }
}

TEST(RopeTearing, TearRateHoldsAcrossSubsteps) {
  SettledChain c;
  c.rope.tearingEnabled = true;
  c.rope.tearResistance = 0.0f;  // every stretched element wants to go
  c.rope.tearRate = 1;
  int tornThisStep = 0;
  c.rope.onTorn = [&](Rope&, int) { ++tornThisStep; };
  c.solver.step(kDt);
  EXPECT_LE(tornThisStep, c.solver.substeps);
  EXPECT_GE(tornThisStep, 1);
}

TEST(RopeTearing, SwitchedOffNothingTearsButTheHookStillSeesForces) {
  SettledChain c;
  c.rope.tearingEnabled = false;
  c.rope.tearResistance = 1.0f;
  c.rope.tearRate = 8;
  int calls = 0;
  float strongest = 0.0f;
  c.rope.onConstraintForce = [&](Rope& r, int e, float force) {
    ++calls;
    strongest = std::max(strongest, -force);
    r.queueTear(e);  // ignored while tearing is off
  };
  c.solver.step(kDt);
  EXPECT_EQ(c.rope.tornCount(), 0);
  EXPECT_EQ(calls, 8 * c.solver.substeps);
  EXPECT_NEAR(strongest, 8 * 9.81f, 0.05f * 8 * 9.81f);
}

TEST(RopeTearing, HookDecidesWhatTears) {
  SettledChain c;
  c.rope.tearingEnabled = true;
  c.rope.tearResistance = 1.0f;  // the built-in test would tear everything
  c.rope.tearRate = 8;
  std::vector<int> order;
  c.rope.onConstraintForce = [&](Rope& r, int e, float) {
    order.push_back(e);
    if (e == 5) r.queueTear(e);
  };
  c.solver.substeps = 1;
  c.solver.step(kDt / 8);
  EXPECT_EQ(c.rope.tornCount(), 1);
  EXPECT_FALSE(c.rope.constraintActive(5));
  // Batch by batch: the even elements, then the odd ones.
  EXPECT_EQ(order, (std::vector<int>{0, 2, 4, 6, 1, 3, 5, 7}));
}
