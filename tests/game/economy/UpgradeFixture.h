/*
 * Builds the upgrade panel on an empty engine and gives the tests short readers for what buttons 0
 * to 2 show. A test writes coins and levels straight into the preferences, lets UpgradeSystem
 * refresh, buy or run a frame, then reads the labels and faces back from its widgets. Calls to the
 * local services pile up in a queue that Analytics() empties.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/UpgradeLinks.h"
#include "game/economy/UpgradeSystem.h"
#include "game/scene/UpgradePanelBuilder.h"
#include "game/services/ScopedLocalServices.h"
#include "game/services/ServiceLinks.h"

// A fresh preference store and local services, a remote configuration whose switches the test
// sets, and the upgrade panel as the game scene builds it.
class UpgradeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    ServiceLinks::Clear();
    UpgradeLinks::Clear();
    services = std::make_unique<ScopedLocalServices>();
    engine::PlayerPrefs::Open(services->dataDir());
    rc = engine::GameObject::Create("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
    canvas = engine::GameObject::Create("Canvas");
    panel = engine::GameObject::Create("upgradeUIObject", canvas->transform());
    moneyPanel = engine::GameObject::Create("_moneyPanel", canvas->transform());
    upgrades = engine::GameObject::Create("UpgradeSystem")->AddComponent<UpgradeSystem>();
    UpgradePanelBuilder::Build(upgrades, panel, moneyPanel);
    // Drops whatever the set-up itself sent, so that a test's first Analytics() holds only its own
    // calls.
    services->services().DrainCalls();
  }
  void TearDown() override {
    engine::Engine::Reset();
    ServiceLinks::Clear();
    UpgradeLinks::Clear();
    // Closed before the services go, because the store was opened in their data directory.
    engine::PlayerPrefs::Close();
    services.reset();
  }

  static int Level(int i) { return PrefKeys::UpgradeLevel(i).Get(); }
  static int Gold() { return PrefKeys::GoldCounter.Get(); }
  static void SetLevel(int i, int level) { PrefKeys::UpgradeLevel(i).Set(level); }
  static void SetGold(int gold) { PrefKeys::GoldCounter.Set(gold); }

  std::string Price(int i) const { return upgrades->moneyText[i]->text; }
  std::string LevelLabel(int i) const { return upgrades->lvlText[i]->text; }
  // The coin face and the ad face are separate objects, so a test checks both to prove that just
  // one is showing.
  bool CoinFace(int i) const { return upgrades->upgradeMoneyButtons[i]->activeSelf(); }
  bool AdFace(int i) const { return upgrades->upgradeVideoButtons[i]->activeSelf(); }
  bool GreyOverlay(int i) const { return upgrades->grayFilterObjects[i]->activeSelf(); }
  bool Interactable(int i) const { return upgrades->upgradeButtons[i]->interactable; }

  // Analytics calls since the last drain.
  std::vector<platform::ServiceCall> Analytics() {
    // The drain takes the calls of every service, and those of the others are lost here. Keep the
    // result if several checks need it: a second call starts from an empty queue.
    std::vector<platform::ServiceCall> out;
    for (auto& c : services->services().DrainCalls())
      if (c.value("service", "") == "analytics") out.push_back(c);
    return out;
  }

  std::unique_ptr<ScopedLocalServices> services;
  // These pointers own nothing. The objects go with Engine::Reset(), and SetUp() points them at
  // new ones.
  RemoteConfigManager* rc = nullptr;
  engine::GameObject* canvas = nullptr;
  engine::GameObject* panel = nullptr;
  engine::GameObject* moneyPanel = nullptr;
  UpgradeSystem* upgrades = nullptr;
};
