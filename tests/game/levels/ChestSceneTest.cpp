// Keys and the chest room in the real game scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/ChestButtonHandler.h"
#include "game/economy/ChestRoomController.h"
#include "game/levels/ChestKey.h"
#include "game/match/TractionFightManager.h"
#include "game/scene/GameScene.h"
#include "game/services/ScopedLocalServices.h"
#include "game/services/ServiceLinks.h"

using namespace engine;

namespace {

// Each test gets a reset engine, in-memory preferences and a fixed random seed, then plays through
// the real scene. Load keeps the preferences, so loading again within a test goes on from the
// progress already stored.
class ChestSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    SceneManager::ResetPending();
    ServiceLinks::Clear();
    PlayerPrefs::OpenInMemory();
    services = std::make_unique<ScopedLocalServices>();
    Random::InitState(5);
    GameManager::isPlayerWon = 0;
  }
  void TearDown() override {
    Engine::Reset();
    SceneManager::ResetPending();
    ServiceLinks::Clear();
    services.reset();
    PlayerPrefs::OpenInMemory();
  }
  void Load() {
    GameScene::Register();
    SceneManager::LoadSceneNow(GameScene::kGameScene);
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Tick(1.0 / 60.0);
  }
  // Opens the room with these remote lists (set before it wakes).
  ChestRoomController* OpenRoom(const std::string& order, const std::string& counts, const std::string& money) {
    // The lists are written to the loaded scene's config instance, so they go in after Load and
    // before OpenChestPanel. The returned pointer belongs to this scene and must be fetched again
    // after another Load.
    Load();
    RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
    rc->chestRoomRewardSort = order;
    rc->chestCounterArray = counts;
    rc->chestLevelMoney10 = money;
    rc->getButtonDelay = 0.f;
    GameManager::Instance->OpenChestPanel();
    Frames(40);
    return ChestRoomController::Instance.get();
  }
  static bool Tap(int chest) { return UI::ClickByName("chestRoomButtons[" + std::to_string(chest) + "]"); }
  static const ChestButtonHandler* Handler(ChestRoomController* room, int i) {
    return room->chestRoomButtons[static_cast<size_t>(i)]->gameObject()->GetComponent<ChestButtonHandler>();
  }
  std::unique_ptr<ScopedLocalServices> services;
};

TEST_F(ChestSceneTest, TwoShapesOfTheLoadGiveOneKeyAndTheThirdOpensTheRoomNextTime) {
  RemoteConfigManager::ReloadSceneDefaults();
  PrefKeys::LevelCounter.Set(2);  // level 3 hides a key in the default list
  // Two keys are already held, so this pickup is the third: the counter goes back to 0 and the
  // room becomes available.
  PrefKeys::ChestKeyCounter.Set(2);
  Load();
  ASSERT_EQ(RemoteConfigManager::Instance->chestSystemType, 2);
  GameObject* key = GameManager::Instance->spawnedKey.get();
  ASSERT_NE(key, nullptr);
  GameObject* load = TractionFightManager::Instance->playerPulledRB.get();
  Collider* hull = load->GetComponent<Collider>();
  Collider* sensor = load->transform()->GetChild(0)->gameObject()->GetComponent<Collider>();
  ASSERT_TRUE(hull && sensor);
  auto* k = key->GetComponent<ChestKey>();
  // Both shapes hit within one frame, while the key object still exists; the sensor sits on the
  // load's first child. Frames(1) then lets the removal take effect, so k must not be used after
  // it.
  k->OnTriggerEnter(hull);
  k->OnTriggerEnter(sensor);
  Frames(1);
  EXPECT_EQ(PrefKeys::KeyStatus(3).Get(), 1);
  EXPECT_EQ(PrefKeys::ChestKeyCounter.Get(), 0);  // the third key, counted once (twice would leave 1)
  EXPECT_EQ(PrefKeys::IsChestAvailable.Get(), 1);
  EXPECT_EQ(GameManager::Instance->spawnedKey.get(), nullptr);
  // The level again: the key is not there to farm.
  Load();
  // KeyStatus(3) is still 1 in the preferences, which the second load does not clear.
  EXPECT_EQ(GameManager::Instance->spawnedKey.get(), nullptr);
}

TEST_F(ChestSceneTest, SecondChestOfTheFirstVisitHoldsTheBestPrize) {
  // The first count, 2, puts the best prize in the second chest opened, whatever its position, and
  // the first sort entry makes it rare car 3. So tapping 0 gives the car, while 4 and 8 pay coins.
  ChestRoomController* room =
      OpenRoom("3*10000", "2*3*5", "20-52*20-52*20-52*20-52*20-52*20-52*20-52*20-52*20-52*20-52");
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(PrefKeys::ChestLevel.Get(), 1);
  const int gold0 = PrefKeys::GoldCounter.Get();
  ASSERT_TRUE(Tap(4));
  ASSERT_TRUE(Tap(0));
  ASSERT_TRUE(Tap(8));
  EXPECT_FALSE(Tap(4));  // an opened chest
  Frames(1);
  EXPECT_EQ(PrefKeys::LockStatus(PrefKeys::kRare, 3).Get() >= PrefKeys::kOwned, true);
  EXPECT_EQ(PrefKeys::RewardSort.Get(), 1);
  const int a = Handler(room, 4)->paidCoins, c = Handler(room, 8)->paidCoins;
  for (int v : {a, c}) {
    // Payouts are multiples of 5, so the 20-52 range tops out at 50.
    EXPECT_GE(v, 20);
    EXPECT_LE(v, 50);
    EXPECT_EQ(v % 5, 0);
  }
  EXPECT_EQ(Handler(room, 0)->paidCoins, 0);
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), gold0 + a + c);
  // A fourth tap of the batch is ignored.
  room->ButtonClicked(1);
  EXPECT_FALSE(Handler(room, 1)->isOpened);
  EXPECT_EQ(room->_totalClickCount, 3);
}

TEST_F(ChestSceneTest, DecliningTheBatchesKeepsTheBestPrizeForTheNextVisit) {
  // Count 4 is one more than the three chests of a batch, so rare car 5 is not reached and
  // RewardSort stays at 0.
  ChestRoomController* room = OpenRoom("5", "4", "20-50");
  ASSERT_TRUE(Tap(0) && Tap(1) && Tap(2));
  Frames(60);
  ASSERT_TRUE(UI::ClickByName("noThanksButton"));
  EXPECT_FALSE(room->gameObject()->activeSelf());
  room->NoThanksButton();  // acts once
  EXPECT_EQ(PrefKeys::RewardSort.Get(), 0);
  EXPECT_EQ(PrefKeys::LockStatus(PrefKeys::kRare, 5).Get(), PrefKeys::kLocked);
  // This list holds a count for a second visit too; with RewardSort unchanged, sort entry 5 is the
  // prize again.
  room = OpenRoom("5", "4*4", "20-50");
  EXPECT_EQ(room->bestPrize.kind, ChestRoomRules::PrizeKind::RareCar);
  EXPECT_EQ(room->bestPrize.index, 5);
}

}  // namespace
