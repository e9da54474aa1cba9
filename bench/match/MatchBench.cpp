// The real game scene's match, headless: the cost of one physics step of a level in play (the
// ropes, the cars with their wheels, the loads, contacts and the components' step work), and of
// one whole 60 Hz frame around it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/match/TouchInput.h"
#include "game/match/TractionFightManager.h"
#include "game/scene/GameScene.h"
#include "game/services/GameServices.h"
#include "game/services/ScopedLocalServices.h"
#include "game/services/ServiceLinks.h"

using namespace engine;

namespace {

// Level 3 loaded, counted down and pulled for a few seconds with the thumb held.
struct LiveMatch {
  std::unique_ptr<ScopedLocalServices> services;
  LiveMatch() {
    Engine::Reset();
    ServiceLinks::Clear();
    TouchInput::Reset();
    services = std::make_unique<ScopedLocalServices>();
    GameServices::Set(&services->services(), true);
    PlayerPrefs::Open(services->dataDir());
    RemoteConfigManager::SetDataDir(std::filesystem::path(CHAINTUG_SOURCE_DIR) / "data");
    Random::InitState(7);
    PlayerPrefs::SetInt("LevelCounter", 2);
    GameScene::Register();
    SceneManager::LoadSceneNow(GameScene::kGameScene);
    for (int i = 0; i < 3; ++i) Engine::Tick(1.0 / 60.0);
    GameManager::Instance->StartGame();
    TouchInput::SetPointer(true);
    for (int i = 0; i < 60 * 6; ++i) Engine::Tick(1.0 / 60.0);
  }
  ~LiveMatch() {
    TouchInput::Reset();
    Engine::Reset();
    ServiceLinks::Clear();
    PlayerPrefs::Close();
  }
};

}  // namespace

// One 0.02 s frame: exactly one physics step with the frame's updates around it.
static void BM_MatchFrameWithOneStep(benchmark::State& state) {
  LiveMatch m;
  for (auto _ : state) Engine::Tick(0.02);
  state.counters["inPlay"] =
      TractionFightManager::Instance && TractionFightManager::Instance->isTractionStarted ? 1 : 0;
}
BENCHMARK(BM_MatchFrameWithOneStep)->Unit(benchmark::kMicrosecond)->Iterations(600);

int main(int argc, char** argv) {
  Debug::SetEnabled(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
