#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UI.h"
#include "game/core/PrefKeys.h"
#include "game/economy/UpgradeLinks.h"
#include "game/economy/UpgradeSystem.h"
#include "game/scene/GameScene.h"
#include "game/services/ScopedLocalServices.h"
#include "game/services/ServiceLinks.h"

using namespace engine;

namespace {
class UpgradePanelSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    SceneManager::ResetPending();
    ServiceLinks::Clear();
    UpgradeLinks::Clear();
    PlayerPrefs::OpenInMemory();
    services = std::make_unique<ScopedLocalServices>();
  }
  void TearDown() override {
    Engine::Reset();
    SceneManager::ResetPending();
    ServiceLinks::Clear();
    services.reset();
    PlayerPrefs::OpenInMemory();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Tick(1.0 / 60.0);
  }
  template <class T>
  static T* Widget(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<T>() : nullptr;
  }
  std::unique_ptr<ScopedLocalServices> services;
};
}  // namespace

// The start screen of the game scene: three priced buttons and the balance, and a click that buys.
TEST_F(UpgradePanelSceneTest, StartScreenPanelBuysOnClick) {
  PrefKeys::GoldCounter.Set(150);
  PrefKeys::LevelCounter.Set(1);  // the first level hides the panel
  GameScene::Register();
  SceneManager::LoadSceneNow(GameScene::kGameScene);
  Frames(2);
  for (int i = 0; i < 3; ++i) {
    const std::string n = "[" + std::to_string(i) + "]";
    ASSERT_TRUE(Widget<engine::Button>("upgradeButtons" + n)) << i;
    EXPECT_EQ(Widget<engine::Text>("moneyText" + n)->text, "100");
    EXPECT_EQ(Widget<engine::Text>("lvlText" + n)->text, "1");
  }
  ASSERT_TRUE(Widget<engine::Text>("coinBalanceText"));
  EXPECT_EQ(Widget<engine::Text>("coinBalanceText")->text, "150");

  // Clicked as the console and a player would: on screen, interactable, not covered.
  std::string why;
  ASSERT_TRUE(UI::ClickByName("upgradeButtons[0]", &why)) << why;
  Frames(1);
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 50);
  EXPECT_EQ(PrefKeys::UpgradeLevel(0).Get(), 2);
  EXPECT_EQ(Widget<engine::Text>("coinBalanceText")->text, "50");
  EXPECT_EQ(Widget<engine::Text>("lvlText[0]")->text, "2");
  // 50 coins buy nothing more: every button now offers its free level for an ad.
  for (int i = 0; i < 3; ++i) {
    GameObject* video = GameObject::Find("upgradeVideoButtons[" + std::to_string(i) + "]");
    EXPECT_TRUE(video && video->activeInHierarchy()) << i;
  }
}
