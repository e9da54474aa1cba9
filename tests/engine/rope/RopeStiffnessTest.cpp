#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/rope/Rope.h"
#include "engine/rope/RopeSolver.h"
#include "tests/engine/rope/RopeTestBody.h"

using namespace engine;

// A chain's stiffness is its compliance's, whatever the substep count, the mass ratio along it,
// the damping or where in the world it hangs.
namespace {

constexpr float kDt = 0.02f;
constexpr float kG = 9.81f;
constexpr float kLinkMass = 0.1f;
constexpr float kSpacing = 0.09f;

// A vertical chain of `links` elements pinned at the top (to a point anchor at `top`), its last
// particle `ratio` times as heavy as a link, or a two-way body of that mass with `body`.
struct HangingChain {
  PointRopeAnchor anchor;
  ropetest::TestBody load;
  Rope rope;
  RopeSolver solver;
  int links;
  float endMass;
  bool body;
  HangingChain(int n, float ratio, float compliance, int substeps, RopeBackend backend, RopeVec3 top = {},
               float damping = 2.0f, bool withBody = false)
      : anchor(top), links(n), endMass(kLinkMass * ratio), body(withBody) {
    rope = Rope::line(top, top - RopeVec3{0, kSpacing * float(n), 0}, n + 1, kLinkMass);
    for (int c = 0; c < n; ++c) rope.setRestLength(c, kSpacing);  // the same at any height
    rope.compliance = compliance;
    rope.damping = damping;
    rope.attach(0, &anchor, {}, RopeAttachmentMode::Static);
    if (body) {
      load.mass = endMass;
      load.position = rope.position(n);
      load.gravity = {0, -kG, 0};
      rope.attach(n, &load);
    } else {
      rope.setMass(n, endMass);
    }
    solver.substeps = substeps;
    solver.backend = backend;
    solver.addRope(&rope);
  }
  void run(int steps) {
    for (int i = 0; i < steps; ++i) {
      solver.step(kDt);
      if (body) load.integrate(kDt);
    }
  }
  // The static tension of element c: the weight of everything below it.
  float tension(int c) const { return kG * (endMass + kLinkMass * float(links - 1 - c)); }
  // The chain's extension over the sum of compliance times tension (the rope measures its
  // length in its own frame, so this reads the same at any height).
  double extensionOverAlphaT() const {
    double at = 0;
    for (int c = 0; c < links; ++c) at += double(rope.compliance) * tension(c);
    return (double(rope.currentLength()) - double(rope.restLength())) / at;
  }
};

const RopeBackend kBackends[] = {RopeBackend::Scalar, RopeBackend::Simd};
const int kSubsteps[] = {1, 2, 4, 7, 16, 32};

}  // namespace

TEST(RopeStiffness, StaticExtensionIsComplianceTimesTensionAtAnySubstepCount) {
  struct Case {
    int links;
    float ratio;
    bool body;
  };
  const Case cases[] = {{10, 1, false},   {10, 100, false},  {10, 1000, false},
                        {30, 100, false}, {30, 1000, false}, {10, 1000, true}};
  for (RopeBackend backend : kBackends)
    for (const Case& tc : cases)
      for (int substeps : kSubsteps) {
        SCOPED_TRACE(testing::Message() << "backend=" << int(backend) << " links=" << tc.links << " ratio=" << tc.ratio
                                        << " body=" << tc.body << " substeps=" << substeps);
        HangingChain h(tc.links, tc.ratio, 1e-5f, substeps, backend, {}, 2.0f, tc.body);
        h.run(1500);
        EXPECT_NEAR(h.extensionOverAlphaT(), 1.0, 0.05);
      }
}

TEST(RopeStiffness, InextensibleChainKeepsItsRestLength) {
  for (RopeBackend backend : kBackends)
    for (float ratio : {1.0f, 100.0f, 1000.0f})
      for (int substeps : kSubsteps) {
        SCOPED_TRACE(testing::Message() << "backend=" << int(backend) << " ratio=" << ratio
                                        << " substeps=" << substeps);
        HangingChain h(10, ratio, 0.0f, substeps, backend);
        h.run(1000);
        EXPECT_NEAR(h.rope.currentLength(), h.rope.restLength(), 0.005f * h.rope.restLength());
        EXPECT_LT(std::fabs(h.rope.velocity(10).y), 0.01f);  // settled, not creeping
      }
}

// Damping slows the motion but leaves the settled reading alone: every element reads the weight
// below it. (At 32 substeps a float position no longer resolves one substep's fall well enough
// for 0.5%; the extension test above still holds there.)
TEST(RopeStiffness, ForceReadingIsTheTensionWithDampingOn) {
  for (RopeBackend backend : kBackends)
    for (float damping : {0.5f, 2.0f, 8.0f})
      for (int substeps : {1, 2, 4, 7, 16}) {
        SCOPED_TRACE(testing::Message() << "backend=" << int(backend) << " damping=" << damping
                                        << " substeps=" << substeps);
        HangingChain h(10, 100, 1e-5f, substeps, backend, {}, damping);
        h.run(1500);
        for (int c = 0; c < h.links; ++c)
          EXPECT_NEAR(h.rope.constraintTension(c), h.tension(c), 0.005f * h.tension(c)) << c;
      }
}

TEST(RopeStiffness, ChainFarFromTheOriginBehavesAsAtTheOrigin) {
  const RopeVec3 far{0, 1000, 0};
  for (RopeBackend backend : kBackends)
    for (int substeps : {7, 16, 32}) {
      SCOPED_TRACE(testing::Message() << "backend=" << int(backend) << " substeps=" << substeps);
      HangingChain here(10, 100, 1e-5f, substeps, backend);
      HangingChain there(10, 100, 1e-5f, substeps, backend, far);
      // Let both fall from above their rest pose, so the far one has to move to settle.
      for (HangingChain* h : {&here, &there})
        for (int i = 1; i <= h->links; ++i)
          h->rope.setPosition(i, h->rope.position(i) + RopeVec3{0, 0.02f * float(i), 0});
      here.run(1500);
      there.run(1500);
      // At 32 substeps one substep's fall is a few float steps even at the origin, so both
      // readings carry about 1% of noise there.
      const float positionTolerance = substeps >= 32 ? 5e-4f : 1e-4f;
      const float readingTolerance = substeps >= 32 ? 0.02f : 0.005f;
      for (int i = 0; i <= here.links; ++i) {
        const RopeVec3 a = here.rope.position(i), b = there.rope.position(i) - far;
        EXPECT_NEAR(a.x, b.x, positionTolerance);
        EXPECT_NEAR(a.y, b.y, positionTolerance) << i;
        EXPECT_NEAR(a.z, b.z, positionTolerance);
      }
      for (int c = 0; c < here.links; ++c)
        EXPECT_NEAR(there.rope.constraintTension(c), here.tension(c), readingTolerance * here.tension(c)) << c;
      EXPECT_NEAR(there.extensionOverAlphaT(), 1.0, 0.05);
    }
}
