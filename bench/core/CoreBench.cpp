#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

using namespace engine;

namespace {
class IdleBehaviour : public Component {
 public:
  void Update() override { ++ticks; }
  int ticks = 0;
};

void BuildScene(int objects) {
  GameObject* parent = nullptr;
  for (int i = 0; i < objects; ++i) {
    // Shallow hierarchies of ten, like a menu or a row of road pieces.
    auto* go = GameObject::Create("obj", (i % 10) ? parent->transform() : nullptr);
    if (i % 10 == 0) parent = go;
    go->AddComponent<IdleBehaviour>();
  }
}
}  // namespace

// One frame over 2,000 objects each with an updating component.
static void BM_FrameUpdate2000(benchmark::State& state) {
  Engine::Reset();
  SceneManager::Register(1, "bench", [] { BuildScene(2000); });
  SceneManager::LoadSceneNow(1);
  Engine::Tick(1.0 / 60);
  for (auto _ : state) Engine::Tick(1.0 / 60);
  Engine::Reset();
}
BENCHMARK(BM_FrameUpdate2000)->Unit(benchmark::kMicrosecond);

// Unloading such a scene and building it again (the level reload).
static void BM_SceneReload2000(benchmark::State& state) {
  Engine::Reset();
  SceneManager::Register(1, "bench", [] { BuildScene(2000); });
  SceneManager::LoadSceneNow(1);
  for (auto _ : state) SceneManager::LoadSceneNow(1);
  Engine::Reset();
}
BENCHMARK(BM_SceneReload2000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
