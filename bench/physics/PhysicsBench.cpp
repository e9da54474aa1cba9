/*
 * Times the rope solver at three scales: whole solver steps over many ropes, the constraint kernel
 * alone, and a physics scene where two cars pull on chains. Each benchmark builds its data before
 * the timing loop and does not reset it between iterations, so every pass continues from the state
 * the last one left. The two rope benchmarks run once with argument 0 for the scalar code and once
 * with 1 for the SIMD code.
 */
#include <benchmark/benchmark.h>

#include <xmmintrin.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/rope/RopeSolver.h"
#include "engine/vehicle/VehicleController.h"

using namespace engine;

// Rope solve cost: one 30-particle chain per rope, many ropes, reported per constraint per substep.
static void BM_RopeConstraint(benchmark::State& state) {
  const auto backend = state.range(0) ? RopeBackend::Simd : RopeBackend::Scalar;
  const int ropes = 64, particles = 30;
  std::vector<Rope> rs;
  // The solver is given the address of each rope while the vector is still growing; without the
  // reserve a reallocation would leave those addresses dangling.
  rs.reserve(ropes);
  RopeSolver solver;
  solver.substeps = 7;
  solver.backend = backend;
  for (int i = 0; i < ropes; ++i) {
    rs.push_back(Rope::line({float(i), 2, 0}, {float(i), 2, 6}, particles, 0.5f));
    rs.back().setMass(0, 0.0f);
    solver.addRope(&rs.back());
  }
  for (auto _ : state) solver.step(0.02f);
  // A chain of 30 particles has 29 links, so one step counts 64 * 29 * 7 = 12992 constraint
  // solves.
  const double constraintsPerStep = double(ropes) * (particles - 1) * solver.substeps;
  // The rate flag divides the count by the measured time and the invert flag turns that over,
  // giving time per constraint.
  state.counters["ns_per_constraint_substep"] = benchmark::Counter(
      constraintsPerStep * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel(backend == RopeBackend::Simd ? "simd" : "scalar");
}
BENCHMARK(BM_RopeConstraint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The kernel alone, on one long batch (what the backends differ in).
static void BM_RopeKernel(benchmark::State& state) {
  const size_t n = 4096;
  std::vector<float> x(2 * n), y(2 * n), z(2 * n), w(2 * n, 1.0f);
  std::vector<int32_t> a(n), b(n);
  std::vector<float> rest(n, 0.2f), lambda(n, 0.0f);
  // Constraint i joins particles 2i and 2i + 1, so no two constraints share a particle. The
  // starting lengths run from 0.21 to 0.216 against a rest length of 0.2, so each one begins
  // stretched.
  for (size_t i = 0; i < n; ++i) {
    a[i] = int32_t(2 * i);
    b[i] = int32_t(2 * i + 1);
    x[2 * i + 1] = 0.21f + 0.001f * float(i % 7);
  }
  // Holds raw pointers into the vectors above, which must not be resized while it is in use.
  RopeKernelArgs k{x.data(), y.data(), z.data(), w.data(), a.data(), b.data(), rest.data(), lambda.data(), 0.0f, true};
  const bool simd = state.range(0) != 0;
  for (auto _ : state) {
    if (simd) ropeSolveBatchSimd(k, n);
    else ropeSolveBatchScalar(k, 0, n);
    // Makes the compiler treat the written memory as observed, so the solve cannot be optimised
    // away.
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_constraint"] = benchmark::Counter(double(n) * double(state.iterations()),
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel(simd ? "simd" : "scalar");
}
BENCHMARK(BM_RopeKernel)->Arg(0)->Arg(1);

namespace {

// Two cars pulling against each other, each dragging a load: three 30-particle chains at 7 substeps.
struct TugOfWar {
  // Declared first and so destroyed last, after the vehicles, ropes and solver that work with its
  // bodies.
  PhysicsWorld world;
  PhysicsBody* cars[2];
  PhysicsBody* loads[2];
  std::unique_ptr<VehicleController> vc[2];
  Rope ropes[3];
  RopeSolver solver;
  TugOfWar() {
    ShapeDesc ground;
    ground.size = btVector3(30, 1, 400);
    world.createShape(ground, nullptr, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    const float carZ[2] = {-5, 5}, loadZ[2] = {-14, 14};
    for (int i = 0; i < 2; ++i) {
      // The car at z = -5 is turned half round and the other is not, so their local +z axes point
      // away from each other.
      btQuaternion facing = i == 0 ? btQuaternion(btVector3(0, 1, 0), SIMD_PI) : btQuaternion::getIdentity();
      cars[i] = world.createBody(1000.0f, btTransform(facing, btVector3(0, 0.7f, carZ[i])), 8);
      ShapeDesc hull;
      hull.size = btVector3(1.8f, 0.6f, 4.0f);
      world.createShape(hull, cars[i], btTransform::getIdentity(), 8);
      vc[i] = std::make_unique<VehicleController>(&world, cars[i]);
      vc[i]->addStandardWheels(0.8f, 1.3f, -1.3f, -0.1f, false, true);
      vc[i]->input.gas = 1.0f;
      loads[i] = world.createBody(800.0f, btTransform(btQuaternion::getIdentity(), btVector3(0, 0.6f, loadZ[i])), 9);
      ShapeDesc box;
      box.size = btVector3(1.6f, 1.2f, 3.0f);
      world.createShape(box, loads[i], btTransform::getIdentity(), 9);
    }
    // Car to car, and each car to its load.
    ropes[0] = Rope::line({0, 0.7f, -3}, {0, 0.7f, 3}, 30, 1.0f);
    // Local z = -2 on the turned car is world -5 + 2 = -3, and on the other 5 - 2 = 3, which are
    // the ends the rope was laid between. Moving a car means changing these numbers together.
    ropes[0].attach(0, cars[0], {0, 0, -2});
    ropes[0].attach(29, cars[1], {0, 0, -2});
    for (int i = 0; i < 2; ++i) {
      // The side's sign in z. The loads are not turned, so their attachment offset needs it: 14 -
      // 1.5 = 12.5 on one side and -14 + 1.5 = -12.5 on the other.
      const float s = i == 0 ? -1.0f : 1.0f;
      ropes[1 + i] = Rope::line({0, 0.7f, s * 7}, {0, 0.7f, s * 12.5f}, 30, 1.0f);
      ropes[1 + i].attach(0, cars[i], {0, 0, 2});
      ropes[1 + i].attach(29, loads[i], {0, 0, -s * 1.5f});
    }
    solver.substeps = 7;
    for (Rope& r : ropes) {
      r.damping = 1.0f;
      r.tearingEnabled = true;
      r.tearResistance = 1e9f;
      solver.addRope(&r);
    }
    // The vehicles step before the rope solver each time the hook runs. The hook captures this, so
    // the struct must not be copied or moved once built.
    world.addPreStepHook([this](float dt) {
      vc[0]->step(dt);
      vc[1]->step(dt);
      solver.step(dt);
    });
    // 100 steps of 0.02 s are 2 s of simulated time, spent before any timing begins.
    for (int i = 0; i < 100; ++i) world.step(0.02f);  // settle and start pulling
  }
};

}  // namespace

static void BM_TugOfWarStep(benchmark::State& state) {
  TugOfWar t;
  for (auto _ : state) t.world.step(0.02f);
  // Read once after the loop, so it shows the car-to-car chain at the end of the run, not an
  // average.
  state.counters["tension"] = t.ropes[0].maxTension();
}
BENCHMARK(BM_TugOfWarStep)->Unit(benchmark::kMicrosecond);

// A main of its own, so the floating-point mode can be set before the benchmarks run.
int main(int argc, char** argv) {
  // The variable only has to exist; even the value 0 switches this on. The bits are flush-to-zero
  // and denormals-are-zero in the SSE control register, and the OR leaves its other settings
  // alone.
  if (getenv("CT_FTZ")) _mm_setcsr(_mm_getcsr() | 0x8040);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
