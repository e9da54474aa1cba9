#include <gtest/gtest.h>

#include "engine/rope/RopeSolver.h"
#include "game/match/chain/ChainTension.h"

using engine::Color;
using engine::Rope;

namespace {
struct Counts {
  int tear = 0, fmax = 0, fmin = 0, cmax = 0, cmin = 0;
};
void Wire(ChainTension& ct, Counts& n) {
  ct.tearEvent.push_back([&] { ++n.tear; });
  ct.forceEventMax.push_back([&] { ++n.fmax; });
  ct.forceEventMin.push_back([&] { ++n.fmin; });
  ct.chestEventMax.push_back([&] { ++n.cmax; });
  ct.chestEventMin.push_back([&] { ++n.cmin; });
}
}  // namespace

TEST(ChainTensionTest, EventsAgainstTheResistance) {
  Rope rope = Rope::line({0, 0, 0}, {0, 0, 4}, 5, 1.f);
  ChainTension ct;
  ct.Attach(&rope);
  ct.SetTearingEnabled(true);
  ct.SetTearResistance(10000);
  ChainTension::LinkMaterial link, second;
  second.color = Color(0, 0, 1);
  ct.SetComponentsOnUpgrade(&link, &second, 2);
  ct.DefineComponents();
  EXPECT_EQ(ct.defAdditionColor, Color(0, 0, 1));

  struct Row {
    float tension;
    bool tear, fmax, cmax;
  };
  for (const Row& r : {Row{5000, false, false, true}, Row{5001, false, true, true}, Row{10001, true, true, true}}) {
    Counts n;
    ChainTension fresh;
    fresh.Attach(&rope);
    Wire(fresh, n);
    fresh.chainObjMR = &link;
    fresh.OnElementForce(1, -r.tension);
    EXPECT_EQ(n.tear, r.tear ? 1 : 0) << r.tension;
    EXPECT_EQ(n.fmax, r.fmax ? 1 : 0) << r.tension;
    EXPECT_EQ(n.fmin, r.fmax ? 0 : 1) << r.tension;
    EXPECT_EQ(n.cmax, r.cmax ? 1 : 0) << r.tension;
    EXPECT_EQ(fresh.currentForceOnChain, r.tension);
  }
  ct.OnElementForce(0, -10001);
  EXPECT_EQ(link.color, Color::red());
  EXPECT_EQ(second.color, Color::red());
  // Focus loss puts the stored colour back on the second link.
  ct.SetLastAdditionPartColorToDef();
  EXPECT_EQ(second.color, Color(0, 0, 1));
}

TEST(ChainTensionTest, NoTearLayerRaisesForceEventsOnly) {
  Rope rope = Rope::line({0, 0, 0}, {0, 0, 4}, 5, 1.f);
  ChainTension ct;
  ct.Attach(&rope);
  ct.onNoTearLayer = true;
  ct.SetTearingEnabled(true);
  ct.SetTearResistance(10000);
  ChainTension::LinkMaterial link;
  ct.chainObjMR = &link;
  Counts n;
  Wire(ct, n);
  ct.OnElementForce(0, -20000);
  EXPECT_EQ(n.tear, 0);
  EXPECT_EQ(n.fmax, 1);
  EXPECT_EQ(link.color, Color::white());
}

TEST(ChainTensionTest, SwitchedOffFreezesTheForceAndRaisesNothing) {
  Rope rope = Rope::line({0, 0, 0}, {0, 0, 4}, 5, 1.f);
  ChainTension ct;
  ct.Attach(&rope);
  ct.SetTearingEnabled(true);
  ct.SetTearResistance(10000);
  ChainTension::LinkMaterial link;
  ct.chainObjMR = &link;
  ct.OnElementForce(0, -3000);
  ct.SetTearingEnabled(false);
  Counts n;
  Wire(ct, n);
  ct.OnElementForce(0, -9000);
  EXPECT_EQ(ct.currentForceOnChain, 3000.f);
  EXPECT_EQ(n.fmax + n.fmin + n.cmax + n.cmin + n.tear, 0);
  EXPECT_EQ(link.color, Color::Lerp(Color::white(), Color::red(), 0.3f));
}

TEST(ChainTensionTest, RealRopeTearsOnlyPastTheResistance) {
  // A chain between a fixed point and a heavy body hanging off it: the weight sets the tension.
  for (float r : {5000.f, 20000.f}) {
    Rope rope = Rope::line({0, 0, 0}, {0, -3, 0}, 7, 0.5f);
    rope.setMass(0, 0.f);
    rope.setMass(6, 1000.f);  // ~9810 N
    rope.damping = 2.f;
    engine::RopeSolver solver;
    solver.backend = engine::RopeBackend::Scalar;
    solver.addRope(&rope);
    ChainTension ct;
    ct.Attach(&rope);
    ct.SetTearResistance(r);
    ct.SetTearingEnabled(true);
    Counts n;
    Wire(ct, n);
    for (int i = 0; i < 300; ++i) solver.step(0.02f);
    SCOPED_TRACE(r);
    EXPECT_EQ(rope.tornCount() > 0, r < 9810.f);
    EXPECT_EQ(n.tear > 0, r < 9810.f);
    if (r > 9810.f) {
      EXPECT_NEAR(ct.currentForceOnChain, 9810.f, 600.f);
    }
  }
}

// With a followed reading, a one-substep spike past the resistance does not tear, while a pull
// that lasts past it does; the events follow the followed value, not the raw one.
TEST(ChainTensionTest, FollowedReadingIgnoresASpikeButNotALastingPull) {
  Rope rope = Rope::line({0, 0, 0}, {0, 0, 4}, 5, 1.f);
  ChainTension ct;
  ct.Attach(&rope);
  ct.SetTearingEnabled(true);
  ct.SetTearResistance(10000);
  ct.smoothing = 0.1f;
  ct.substepLength = [] { return 0.04f / 7.f; };
  Counts n;
  Wire(ct, n);
  for (int s = 0; s < 200; ++s) ct.OnElementForce(1, -4000.f);  // settles at the steady pull
  EXPECT_NEAR(ct.currentForceOnChain, 4000.f, 1.f);
  ct.OnElementForce(1, -30000.f);  // one substep's spike
  EXPECT_EQ(n.tear, 0);
  EXPECT_LT(ct.currentForceOnChain, 10000.f);
  EXPECT_GT(ct.currentForceOnChain, 4000.f);
  // The peak is the followed reading's highest, the one the tear test saw (not the raw spike).
  EXPECT_EQ(ct.peakForceOnChain, ct.currentForceOnChain);
  ct.OnElementForce(1, -4000.f);
  EXPECT_GT(ct.peakForceOnChain, ct.currentForceOnChain);
  EXPECT_LT(ct.peakForceOnChain, 10000.f);
  int substeps = 0;
  while (n.tear == 0 && substeps < 1000) {
    ct.OnElementForce(1, -12000.f);  // a pull that lasts past the resistance
    ++substeps;
  }
  EXPECT_EQ(n.tear, 1);
  EXPECT_GT(substeps, 10);  // it took part of a time constant, not one substep
  EXPECT_GT(ct.peakForceOnChain, 10000.f);
  ct.Attach(&rope);  // a new match on the chain starts from no peak
  EXPECT_EQ(ct.peakForceOnChain, 0.f);
}
