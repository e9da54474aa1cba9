/*
 * Times a camera brain's manual update while the car that its virtual cameras follow keeps moving.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"

using namespace engine;

// One brain update over N following, looking, noisy virtual cameras (the runner rig has three).
static void BM_BrainUpdate(benchmark::State& state) {
  Engine::Reset();
  GameObject* car = GameObject::Create("car");
  for (int i = 0; i < state.range(0); ++i) {
    auto* v = GameObject::Create("v")->AddComponent<VirtualCamera>();
    v->follow = car;
    v->lookAt = car;
    v->followDamping = 0.3f;
    v->noise.amplitudeGain = 1.f;
    // Priorities rise with i, so the cameras never tie and the last one made has the highest.
    v->priority = i;
  }
  auto* brain = GameObject::Create("brain")->AddComponent<CameraBrain>();
  Engine::Tick(1.0 / 60.0);
  float z = 0.f;
  for (auto _ : state) {
    // At 1/60 s per update this is 6 units per second, so the damped follow always has a new
    // target to chase.
    z += 0.1f;
    car->transform()->SetPosition({0, 0, z});
    brain->ManualUpdate(1.f / 60.f);
    benchmark::DoNotOptimize(brain->transform()->position());
  }
  Engine::Reset();
}
BENCHMARK(BM_BrainUpdate)->Arg(3)->Arg(32);

BENCHMARK_MAIN();
