#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/GameManager.h"
#include "game/ui/StartScreenPanels.h"
#include "game/core/RemoteConfigManager.h"
#include "game/match/cars/AI_TractionSystem.h"
#include "game/match/chain/ChainRope.h"
#include "game/match/TouchInput.h"
#include "game/match/TractionFightManager.h"
#include "game/match/cars/TractionSystemController.h"
#include "game/scene/GameScene.h"
#include "game/services/GameServices.h"
#include "game/services/ScopedLocalServices.h"
#include "game/services/ServiceLinks.h"

// The real game scene, headless: local services, a fresh preference store, 60 frames a second.
class MatchSceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    ServiceLinks::Clear();
    TouchInput::Reset();
    services = std::make_unique<ScopedLocalServices>();
    GameServices::Set(&services->services(), true);
    engine::PlayerPrefs::Open(services->dataDir());
    RemoteConfigManager::SetDataDir(std::filesystem::path(CHAINTUG_SOURCE_DIR) / "data");
    engine::Random::InitState(7);
    // What a fresh launch starts from: the session's statics.
    GameManager::LevelPlayTimer = 0.f;
    GameScene::PlayClock()->gameTimer = 0.f;
    // Every scene these tests load is a level within a launch; the launch's loading panel has run.
    StartScreenPanels::loadingPanelShownThisLaunch = true;
  }
  void TearDown() override {
    TouchInput::Reset();
    engine::Engine::Reset();
    ServiceLinks::Clear();
    engine::PlayerPrefs::Close();
    services.reset();
  }
  // Loads the game scene and runs its first frames.
  void LoadGame() {
    GameScene::Register();
    engine::SceneManager::LoadSceneNow(GameScene::kGameScene);
    Frames(3);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Tick(1.0 / 60.0);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
  // Runs until the result panel decides (isPlayerWon != 0) or `limit` seconds pass.
  int PlayUntilResult(float limit, const std::function<void()>& perFrame = {}) {
    for (int i = 0; i < static_cast<int>(limit * 60.f) && GameManager::isPlayerWon == 0; ++i) {
      if (perFrame) perFrame();
      engine::Engine::Tick(1.0 / 60.0);
    }
    return GameManager::isPlayerWon;
  }
  TractionFightManager* Match() { return TractionFightManager::Instance.get(); }
  TractionSystemController* Player() { return Match() ? Match()->activePlayerTractionSystem.get() : nullptr; }
  AI_TractionSystem* AI() { return Match() ? Match()->activeAITractionSystem.get() : nullptr; }
  float LoadZ() { return Match()->playerPulledRB->transform()->position().z; }
  std::vector<std::string> AnalyticsEvents() {
    std::vector<std::string> out;
    for (auto& c : services->services().DrainCalls())
      if (c.value("service", "") == "analytics" && c.contains("name")) out.push_back(c["name"].get<std::string>());
    return out;
  }
  std::unique_ptr<ScopedLocalServices> services;
};
