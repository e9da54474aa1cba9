/*
 * Runs the real game scene in tests without a window or real time: Load() builds the scene, and
 * Frames() and Seconds() move it on by fixed steps. Tests steer it through Remote() and the
 * preferences, and watch it through Visible(), Calls() and the collected warnings.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/GameManager.h"
#include "game/ui/StartScreenPanels.h"
#include "game/core/RemoteConfigManager.h"
#include "game/scene/GameScene.h"
#include "game/services/ScopedLocalServices.h"
#include "game/services/ServiceLinks.h"

// Fresh engine, local services with a settable remote configuration, an in-memory preference
// store, and the game scene on demand.
class FlowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::SceneManager::ResetPending();
    ServiceLinks::Clear();
    engine::PlayerPrefs::OpenInMemory();
    services = std::make_unique<ScopedLocalServices>();
    // A fixed seed makes random choices repeat from run to run.
    engine::Random::InitState(1234);
    // Static values outlive a test, so they are put back by hand.
    GameManager::isPlayerWon = 0;
    GameManager::LevelPlayTimer = 0.f;
    GameScene::PlayClock()->gameTimer = 0.f;
    StartScreenPanels::loadingPanelShownThisLaunch = true;  // a level within a launch
    warnings.clear();
    listener = engine::Debug::AddListener([this](engine::LogLevel l, const std::string& m) {
      if (l == engine::LogLevel::Warning) warnings.push_back(m);
    });
  }
  void TearDown() override {
    // The listener holds a pointer to this fixture and must go before it does.
    engine::Debug::RemoveListener(listener);
    engine::Engine::Reset();
    engine::SceneManager::ResetPending();
    ServiceLinks::Clear();
    services.reset();
    engine::PlayerPrefs::OpenInMemory();
    // Logging is global; a test that turned it off must not silence the next.
    engine::Debug::SetEnabled(true);
  }

  platform::Services& S() { return services->services(); }
  void Remote(const std::string& key, const std::string& value) { S().localRemoteConfig->Set(key, value); }

  // Loads the game scene and runs its first frame.
  GameManager* Load() {
    GameScene::Register();
    engine::SceneManager::LoadSceneNow(GameScene::kGameScene);
    Frames(1);
    return GameManager::Instance.get();
  }
  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine::Engine::Tick(dt);
  }
  // Adding 0.5 rounds to the nearest frame: a quotient of 5.9999 gives 6, where the cast alone
  // would give 5.
  void Seconds(double s, double dt = 1.0 / 60.0) { Frames(static_cast<int>(s / dt + 0.5), dt); }

  // Calls of one service since the last drain, as "call:name" (or just the call).
  std::vector<std::string> Calls(const std::string& service) {
    std::vector<std::string> out;
    // Empties the queue for all services, so ask for one service per stretch of play.
    for (auto& c : S().DrainCalls()) {
      if (c.value("service", "") != service) continue;
      std::string s = c.value("call", "");
      if (c.contains("name")) s += ":" + c["name"].get<std::string>();
      // Only calls that begin with "Level" show their number, as in "LevelStart:3"; a
      // transaction's level is left out.
      if (c.contains("level") && s.rfind("Level", 0) == 0) s += ":" + std::to_string(c["level"].get<int>());
      out.push_back(s);
    }
    return out;
  }
  static bool Visible(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    // False for a missing object as well as for one hidden by itself or a parent.
    return go && go->activeInHierarchy();
  }

  std::unique_ptr<ScopedLocalServices> services;
  std::vector<std::string> warnings;
  int listener = 0;
};
