#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/rope/Rope.h"
#include "engine/rope/RopeKernels.h"
#include "engine/rope/RopeSolver.h"
#include "tests/engine/rope/RopeTestBody.h"

using namespace engine;

namespace {

constexpr float kDt = 0.02f;

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Particles in a slightly crooked line, some heavier, one fixed, so every lane does something.
struct ChainData {
  std::vector<float> x, y, z, w;
  std::vector<int32_t> a, b;
  std::vector<float> rest, lambda;
  ChainData(int first, int count) {
    const int np = first + 2 * count + 3;  // room on both sides the kernel must not touch
    for (int i = 0; i < np; ++i) {
      x.push_back(0.21f * float(i) + 0.013f * float(i % 3));
      y.push_back(0.05f * float((i * 7) % 5));
      z.push_back(-0.02f * float(i % 4));
      w.push_back(i == first + 3 ? 0.0f : 1.0f / (0.5f + 0.25f * float(i % 3)));
    }
    for (int j = 0; j < count; ++j) {
      a.push_back(first + 2 * j);
      b.push_back(first + 2 * j + 1);
      rest.push_back(j % 4 == 1 ? 0.5f : 0.2f);  // some elements slack, most stretched
      lambda.push_back(j % 3 == 0 ? -0.001f : 0.0f);
    }
  }
  RopeKernelArgs args(float alpha, bool tensionOnly) {
    return {x.data(), y.data(), z.data(), w.data(), a.data(), b.data(), rest.data(), lambda.data(), alpha, tensionOnly};
  }
  void expectSame(const ChainData& o) const {
    for (size_t i = 0; i < x.size(); ++i) {
      EXPECT_TRUE(sameBits(x[i], o.x[i]) && sameBits(y[i], o.y[i]) && sameBits(z[i], o.z[i])) << "particle " << i;
    }
    for (size_t j = 0; j < lambda.size(); ++j) EXPECT_FLOAT_EQ(lambda[j], o.lambda[j]) << "element " << j;
  }
};

}  // namespace

// The chain kernels end a batch with a block that overlaps the one before; every length and
// start has to solve each element exactly once, as the scalar kernel does.
TEST(RopeSimdKernels, ChainBatchMatchesScalarForEveryLength) {
  for (int first : {0, 1}) {
    for (int count = 1; count <= 21; ++count) {
      for (int mode = 0; mode < 3; ++mode) {
        const float alpha = mode == 2 ? 0.01f : 0.0f;
        const bool tensionOnly = mode != 1;
        SCOPED_TRACE(testing::Message() << "first=" << first << " count=" << count << " mode=" << mode);
        ChainData ref(first, count), sse(first, count), avx(first, count);
        ropeSolveBatchScalar(ref.args(alpha, tensionOnly), 0, size_t(count));
        ropekernels::solveChainBatchSse(sse.args(alpha, tensionOnly), first, size_t(count));
        sse.expectSame(ref);
        if (ropekernels::hasAvx2()) {
          ropekernels::solveChainBatchAvx2(avx.args(alpha, tensionOnly), first, size_t(count));
          avx.expectSame(ref);
        }
      }
    }
  }
}

// Both batches of a chain in one pass (the second solved from registers right behind the first):
// for every length, start and mode the same bits as the two batches solved one after the other.
TEST(RopeSimdKernels, ChainPairMatchesScalarBatchOrderForEveryLength) {
  struct Pair {
    ChainData chain;
    std::vector<int32_t> a1, b1;
    std::vector<float> rest1, lambda1;
    Pair(int first, int count0, int count1) : chain(first, count0 + 1) {
      chain.a.pop_back();
      chain.b.pop_back();
      chain.rest.pop_back();
      chain.lambda.pop_back();
      for (int j = 0; j < count1; ++j) {
        a1.push_back(first + 2 * j + 1);
        b1.push_back(first + 2 * j + 2);
        rest1.push_back(j % 5 == 2 ? 0.6f : 0.19f);
        lambda1.push_back(j % 4 == 0 ? -0.002f : 0.0f);
      }
      chain.x[size_t(first) + 5] = -0.0f;  // a zero's sign must survive the masked lanes
    }
    RopeKernelArgs second(float alpha, bool tensionOnly) {
      return {chain.x.data(), chain.y.data(), chain.z.data(), chain.w.data(), a1.data(),
              b1.data(),      rest1.data(),   lambda1.data(), alpha,          tensionOnly};
    }
    void expectSame(const Pair& o) const {
      chain.expectSame(o.chain);
      for (size_t j = 0; j < lambda1.size(); ++j)
        EXPECT_TRUE(sameBits(lambda1[j], o.lambda1[j])) << "second batch element " << j;
    }
  };
  for (int first : {0, 1, 3}) {
    for (int count0 = 1; count0 <= 37; ++count0) {
      for (int count1 : {count0 - 1, count0}) {
        for (int mode = 0; mode < 3; ++mode) {
          const float alpha = mode == 2 ? 0.01f : 0.0f;
          const bool tensionOnly = mode != 1;
          SCOPED_TRACE(testing::Message()
                       << "first=" << first << " count0=" << count0 << " count1=" << count1 << " mode=" << mode);
          Pair ref(first, count0, count1), sse(first, count0, count1), avx(first, count0, count1);
          ropeSolveBatchScalar(ref.chain.args(alpha, tensionOnly), 0, size_t(count0));
          ropeSolveBatchScalar(ref.second(alpha, tensionOnly), 0, size_t(count1));
          ropekernels::solveChainPairSse(sse.chain.args(alpha, tensionOnly), sse.second(alpha, tensionOnly), first,
                                         size_t(count0), size_t(count1));
          sse.expectSame(ref);
          if (ropekernels::hasAvx2()) {
            ropekernels::solveChainPairAvx2(avx.chain.args(alpha, tensionOnly), avx.second(alpha, tensionOnly), first,
                                            size_t(count0), size_t(count1));
            avx.expectSame(ref);
          }
        }
      }
    }
  }
}

TEST(RopeSimdKernels, ChainLayoutIsRecognisedExactly) {
  ChainData c(1, 6);
  EXPECT_TRUE(ropekernels::isChainBatch(c.a.data(), c.b.data(), c.a.size()));
  c.b[4] = c.a[4] + 2;
  EXPECT_FALSE(ropekernels::isChainBatch(c.a.data(), c.b.data(), c.a.size()));
  c.b[4] = c.a[4] + 1;
  c.a[2] += 2;
  c.b[2] += 2;
  EXPECT_FALSE(ropekernels::isChainBatch(c.a.data(), c.b.data(), c.a.size()));
  EXPECT_FALSE(ropekernels::isChainBatch(c.a.data(), c.b.data(), 0));
}

TEST(RopeSimdKernels, IntegrationAndVelocityMatchScalarForEveryLength) {
  using ropekernels::IntegrateArgs;
  using ropekernels::VelocityArgs;
  struct Particles {
    std::vector<float> v[10];  // x y z px py pz vx vy vz w
    std::vector<uint32_t> mask;
    explicit Particles(int n) {
      for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 10; ++k) v[k].push_back(0.1f * float(k + 1) + 0.37f * float(i));
        v[9][i] = i % 5 == 2 ? 0.0f : 2.0f;     // some fixed particles
        mask.push_back(i % 7 == 3 ? 0u : ~0u);  // some pinned or stand-in particles
      }
    }
    IntegrateArgs integ() {
      return {v[0].data(), v[1].data(),     v[2].data(), v[3].data(), v[4].data(), v[5].data(),
              v[6].data(), v[7].data(),     v[8].data(), v[9].data(), mask.data(), mask.size(),
              0.0f,        -9.81f * 0.003f, 0.01f,       0.99f,       0.003f};
    }
    VelocityArgs vel() {
      return {v[0].data(), v[1].data(), v[2].data(), v[3].data(), v[4].data(),  v[5].data(),
              v[6].data(), v[7].data(), v[8].data(), mask.size(), 1.0f / 0.003f};
    }
  };
  for (int n = 1; n <= 21; ++n) {
    Particles ref(n);
    ropekernels::integrateScalar(ref.integ());
    // Move the particles between the two passes, as the constraints would.
    for (int i = 0; i < n; ++i) ref.v[0][i] += 0.001f * float(i);
    ropekernels::updateVelocitiesScalar(ref.vel());
    for (size_t vi = 0; vi < 3; ++vi) {
      if (vi == 1 && !ropekernels::hasAvx2()) continue;
      SCOPED_TRACE(testing::Message() << "n=" << n << " variant=" << vi);
      Particles p(n);
      if (vi == 0) ropekernels::integrateSse(p.integ());
      else if (vi == 1) ropekernels::integrateAvx2(p.integ());
      else ropekernels::integrate(p.integ());
      for (int i = 0; i < n; ++i) p.v[0][i] += 0.001f * float(i);
      if (vi == 0) ropekernels::updateVelocitiesSse(p.vel());
      else if (vi == 1) ropekernels::updateVelocitiesAvx2(p.vel());
      else ropekernels::updateVelocities(p.vel());
      for (int k = 0; k < 9; ++k)
        for (int i = 0; i < n; ++i) EXPECT_TRUE(sameBits(p.v[k][i], ref.v[k][i])) << "array " << k << " particle " << i;
    }
  }
}

namespace {

// A chain of `n` particles between a fixed point and a heavy body, lying over a ball; with
// `tearMiddle` one element in the middle is torn first, so the batches lose the chain layout.
struct Scene {
  PointRopeAnchor top{{0, 2, 0}};
  ropetest::TestBody load;
  Rope rope;
  RopeCollider ball;
  RopeSolver solver;
  Scene(int n, RopeBackend backend, bool tearMiddle, float compliance) {
    load.mass = 50.0f;
    load.position = {float(n) * 0.2f, 2, 0};
    load.gravity = {0, -9.81f, 0};
    rope = Rope::line(top.position, load.position, n, 0.3f);
    rope.damping = 0.3f;
    rope.compliance = compliance;
    rope.attach(0, &top, {}, RopeAttachmentMode::Static);
    rope.attach(n - 1, &load);
    if (tearMiddle) rope.tear(n / 2 - 1);
    ball.center = {float(n) * 0.1f, 0.8f, 0.05f};
    ball.radius = 0.6f;
    solver.substeps = 7;
    solver.backend = backend;
    solver.addRope(&rope);
    solver.addCollider(&ball);
  }
  void run(int steps) {
    for (int i = 0; i < steps; ++i) {
      solver.step(kDt);
      load.integrate(kDt);
    }
  }
};

}  // namespace

// Lengths around the vector widths, a torn chain (general batches) and a compliant one: the
// vectorised backend gives the scalar backend's results, and every run the same bits.
TEST(RopeSimdSolver, BackendsAgreeAndRepeatExactlyForManyShapes) {
  struct Case {
    int particles;
    bool tearMiddle;
    float compliance;
  };
  const Case cases[] = {{2, false, 0},  {3, false, 0},  {5, false, 0},  {9, false, 0},
                        {10, false, 0}, {17, false, 0}, {18, false, 0}, {30, false, 0},
                        {33, false, 0}, {30, true, 0},  {31, true, 0},  {30, false, 1e-4f}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(testing::Message() << "n=" << tc.particles << " torn=" << tc.tearMiddle
                                    << " compliance=" << tc.compliance);
    Scene scalar(tc.particles, RopeBackend::Scalar, tc.tearMiddle, tc.compliance);
    Scene simd(tc.particles, RopeBackend::Simd, tc.tearMiddle, tc.compliance);
    Scene again(tc.particles, RopeBackend::Simd, tc.tearMiddle, tc.compliance);
    scalar.run(150);
    simd.run(150);
    again.run(150);
    for (int i = 0; i < tc.particles; ++i) {
      const RopeVec3 a = scalar.rope.position(i), b = simd.rope.position(i), c = again.rope.position(i);
      EXPECT_NEAR(a.x, b.x, 1e-4f);
      EXPECT_NEAR(a.y, b.y, 1e-4f);
      EXPECT_NEAR(a.z, b.z, 1e-4f);
      EXPECT_TRUE(sameBits(b.x, c.x) && sameBits(b.y, c.y) && sameBits(b.z, c.z)) << "particle " << i;
      const RopeVec3 va = scalar.rope.velocity(i), vb = simd.rope.velocity(i);
      EXPECT_NEAR(va.y, vb.y, 1e-3f * (1.0f + std::fabs(va.y)));
    }
    for (int c = 0; c < scalar.rope.constraintCount(); ++c) {
      const float fa = scalar.rope.constraintForce(c), fb = simd.rope.constraintForce(c);
      EXPECT_NEAR(fa, fb, 1e-3f * (1.0f + std::fabs(fa)));
      EXPECT_TRUE(sameBits(fb, again.rope.constraintForce(c)));
    }
    EXPECT_NEAR(scalar.load.position.y, simd.load.position.y, 1e-4f);
    EXPECT_TRUE(scalar.rope.position(0).y == 2.0f);  // the pinned end stays put
  }
}

// Without a hook and with tearing off the solver reports forces only once per step; what the
// rope shows afterwards must be the same as when every substep is reported.
TEST(RopeSimdSolver, ForcesAfterAStepDoNotDependOnTheHook) {
  for (RopeBackend backend : {RopeBackend::Scalar, RopeBackend::Simd}) {
    Scene plain(30, backend, false, 0.0f), hooked(30, backend, false, 0.0f);
    int calls = 0;
    hooked.rope.onConstraintForce = [&](Rope&, int, float) { ++calls; };
    plain.run(60);
    hooked.run(60);
    EXPECT_EQ(calls, 60 * 7 * 29);
    for (int c = 0; c < 29; ++c) {
      EXPECT_TRUE(sameBits(plain.rope.constraintForce(c), hooked.rope.constraintForce(c))) << c;
      EXPECT_TRUE(sameBits(plain.rope.constraintLambda(c), hooked.rope.constraintLambda(c))) << c;
    }
    EXPECT_GT(plain.rope.maxTension(), 100.0f);  // the load really pulls on it
  }
}
