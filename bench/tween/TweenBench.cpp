/*
 * Measures tweens in three ways: the update of many running ones, the making and finishing of
 * short ones, and the bare easing curves, with the engine reset around the first two.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

using namespace engine;

// Frame cost of N running transform tweens (move, scale punch, rotate mixed), endless so the count holds.
static void BM_TweenFrame(benchmark::State& state) {
  Engine::Reset();
  const int n = static_cast<int>(state.range(0));
  std::vector<Transform*> ts;
  for (int i = 0; i < n; ++i) {
    Transform* t = GameObject::Create("t")->transform();
    switch (i % 3) {
      case 0:
        Tween::Move(t, Vector3{1, 2, 3}, 1.f).SetLoops(-1, LoopType::Yoyo);
        break;
      case 1:
        Tween::PunchScale(t, Vector3::one() * 0.2f, 1.f).SetLoops(-1);
        break;
      default:
        // Each loop goes on from where the last one ended, so the rotation keeps growing.
        Tween::LocalRotate(t, Vector3{0, 90, 0}, 1.f, RotateMode::FastBeyond360).SetLoops(-1, LoopType::Incremental);
    }
  }
  for (auto _ : state) TweenManager::Update(TweenUpdate::Scaled, 1.f / 60.f);
  // Turns the result into tweens updated per second, which can be compared across the three sizes.
  state.SetItemsProcessed(state.iterations() * n);
  Engine::Reset();
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(1000)->Arg(10000);

// Making and finishing short tweens: the churn of UI punches.
static void BM_TweenCreateComplete(benchmark::State& state) {
  Engine::Reset();
  Transform* t = GameObject::Create("t")->transform();
  for (auto _ : state) {
    Tween::PunchScale(t, Vector3::one() * 0.25f, 0.15f, 1, 1.f);
    Tween::Scale(t, 1.f, 0.1f).SetEase(Ease::OutBack);
    // Twelve steps of 1/60 s make 0.2 s, longer than both tweens (0.15 and 0.1), so none pile up
    // between iterations.
    for (int i = 0; i < 12; ++i) TweenManager::Update(TweenUpdate::Scaled, 1.f / 60.f);
  }
  Engine::Reset();
}
BENCHMARK(BM_TweenCreateComplete);

static void BM_Ease(benchmark::State& state) {
  float acc = 0;
  int k = 0;
  for (auto _ : state) {
    // Walks through the curves in turn, with inputs from 0 to 96/97.
    acc += Easing::Evaluate(static_cast<Ease>(k % Easing::kCount), static_cast<float>(k % 97) / 97.f);
    ++k;
  }
  benchmark::DoNotOptimize(acc);
}
BENCHMARK(BM_Ease);

BENCHMARK_MAIN();
