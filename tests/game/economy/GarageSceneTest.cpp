// The garage in the real game scene: cells clicked by name the way a player taps them, rewarded
// videos from the local ad service, analytics from the local services.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/core/GameManager.h"
#include "game/ui/StartScreenPanels.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/CarPlatform.h"
#include "game/economy/CarStatItem.h"
#include "game/economy/GarageRules.h"
#include "game/economy/CustomItem.h"
#include "game/economy/GarageCar.h"
#include "game/economy/GarageCatalogue.h"
#include "game/economy/GarageMenuItem.h"
#include "game/economy/GarageSystem.h"
#include "game/economy/ItemPool.h"
#include "game/economy/NewCarSystem.h"
#include "game/match/TractionFightManager.h"
#include "game/match/cars/TractionSystemController.h"
#include "game/scene/GameScene.h"
#include "game/services/ScopedLocalServices.h"
#include "game/services/ServiceLinks.h"

using namespace engine;

namespace {

// Runs the garage in the real scene on in-memory preferences and local services. A test first sets
// whatever the load has to see, then calls Load or Open, clicks objects by name and lets frames
// pass. Results are read from preferences, from components and from the recorded service calls.
class GarageSceneTest : public ::testing::Test {
 protected:
  // Instances, links and preferences are static and outlive a test, so they are cleared before the
  // local services are created and the first values are written.
  void SetUp() override {
    Engine::Reset();
    SceneManager::ResetPending();
    ServiceLinks::Clear();
    PlayerPrefs::OpenInMemory();
    services = std::make_unique<ScopedLocalServices>();
    // The fixed seed makes the random draws repeat from run to run.
    Random::InitState(99);
    GameManager::isPlayerWon = 0;
    StartScreenPanels::loadingPanelShownThisLaunch = true;  // a level within a launch
    // The start screen with its menus (the first level hides them).
    PrefKeys::LevelCounter.Set(1);
    // The callback captures this fixture, so the returned handle is kept and the listener is
    // removed in TearDown.
    listener = Debug::AddListener([this](LogLevel l, const std::string& m) {
      if (l == LogLevel::Warning) warnings.push_back(m);
    });
  }
  void TearDown() override {
    // Goes first: a warning logged during the resets below would otherwise still be pushed into
    // this fixture.
    Debug::RemoveListener(listener);
    Engine::Reset();
    SceneManager::ResetPending();
    ServiceLinks::Clear();
    // Released only after the engine reset, so the scene is torn down while the services still
    // exist.
    services.reset();
    PlayerPrefs::OpenInMemory();
    Debug::SetEnabled(true);
  }

  platform::Services& S() { return services->services(); }
  // Loads the scene at once, runs two frames and throws away the service calls recorded so far, so
  // that tests don't count the ones made by loading. Preferences and remote values that the load
  // should pick up must be set before this call.
  GarageSystem* Load() {
    GameScene::Register();
    SceneManager::LoadSceneNow(GameScene::kGameScene);
    Frames(2);
    S().DrainCalls();
    return GarageSystem::Instance.get();
  }
  // Advances the engine in fixed steps of 1/60 s, so timings don't depend on the speed of the
  // machine.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Tick(1.0 / 60.0);
  }
  // Rounds to the nearest whole frame: 1.1 s becomes 66 frames.
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
  // A failed ASSERT ends only this helper, not the calling test, which goes on and is reported as
  // failed with the object's name and the error from the UI.
  static void Click(const std::string& name) {
    std::string error;
    ASSERT_TRUE(UI::ClickByName(name, &error)) << name << ": " << error;
  }
  // Loads the scene, clicks into the garage and waits 1.1 s before handing it over. Calls recorded
  // while it opens are kept, so a test that counts calls drains them again first.
  GarageSystem* Open() {
    GarageSystem* g = Load();
    Click("garageButton");
    Seconds(1.1);
    return g;
  }
  // Reads the stored status, not the state of the cell on screen; tests check the two separately.
  static int Status(const char* family, int i) { return PrefKeys::LockStatus(family, i).Get(); }
  // False for a hidden object and also for a name that isn't found. An object that is active
  // itself but sits under an inactive parent counts as hidden too.
  static bool Shown(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    return go && go->activeInHierarchy();
  }
  // Reads the live RemoteConfigManager, so it can be used only after the scene has loaded.
  static int RarePrice() { return RemoteConfigManager::Instance->shopUnlockCost; }

  // Analytics calls since the last drain.
  std::vector<nlohmann::json> Analytics() {
    // Draining empties the whole recording, including the calls of other services that are
    // filtered out here. A test that checks several things therefore calls this once and keeps the
    // result.
    std::vector<nlohmann::json> out;
    for (auto& c : S().DrainCalls())
      if (c.value("service", "") == "analytics") out.push_back(c);
    return out;
  }
  static bool HasEvent(const std::vector<nlohmann::json>& calls, const std::string& name) {
    // value() with a default lets records without a "call" or "name" key pass as no match instead
    // of throwing.
    for (auto& c : calls)
      if (c.value("call", "") == "Event" && c.value("name", "") == name) return true;
    return false;
  }
  static int Count(const std::vector<nlohmann::json>& calls, const std::string& name) {
    int n = 0;
    for (auto& c : calls)
      if (c.value("call", "") == "Event" && c.value("name", "") == name) ++n;
    return n;
  }
  // Picks out the coin movements; their "change" is negative when coins are spent.
  static std::vector<nlohmann::json> Transactions(const std::vector<nlohmann::json>& calls) {
    std::vector<nlohmann::json> out;
    for (auto& c : calls)
      if (c.value("call", "") == "Transaction") out.push_back(c);
    return out;
  }

  std::unique_ptr<ScopedLocalServices> services;
  // Filled by the listener from SetUp with messages of level Warning only.
  std::vector<std::string> warnings;
  // Handle from Debug::AddListener, needed to remove the listener again.
  int listener = 0;
};

TEST_F(GarageSceneTest, FreshInstallHasTheFirstRareAndToyCarEquipped) {
  GarageSystem* g = Load();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(Status(PrefKeys::kRare, 0), PrefKeys::kEquipped);
  EXPECT_EQ(Status(PrefKeys::kToy, 0), PrefKeys::kEquipped);
  EXPECT_EQ(PrefKeys::ActiveCar.Get(), 0);
  // Car 0 is left out because it comes equipped; the other seven cells must show their lock.
  for (int i = 1; i < 8; ++i) EXPECT_TRUE(g->rareCarItems[static_cast<size_t>(i)]->lockShown()) << i;
  EXPECT_TRUE(g->rareCarItems[0]->frameShown());
  EXPECT_EQ(GarageStateReport()["activeCarName"], "T100");
}

TEST_F(GarageSceneTest, OneLockedCarLeftUnlocksWithoutTheAnimation) {
  // Car 0 is equipped from the start and the others except 5 become owned, so 5 is the only car
  // the draw can give. This is written before Load so that the garage starts with it.
  for (int i = 1; i < 8; ++i)
    if (i != 5) PrefKeys::LockStatus(PrefKeys::kRare, i).Set(PrefKeys::kOwned);
  GarageSystem* g = Load();
  // The balance is exactly the price, so a single charge must end at 0.
  PrefKeys::GoldCounter.Set(RarePrice());
  Click("garageButton");
  Seconds(1.1);
  // Drops the calls made while opening, so that the single transaction expected below can only
  // come from the unlock.
  S().DrainCalls();
  Click("randomUnlockButton");
  // No frames are run after the click: with one candidate the unlock has to be finished when the
  // click returns, and a hop count of 0 shows that no draw was started.
  EXPECT_FALSE(g->isRandomEventActive);
  EXPECT_EQ(g->drawHopCount, 0);
  EXPECT_EQ(Status(PrefKeys::kRare, 5), PrefKeys::kEquipped);
  // Equipping a car moves the one equipped before it back to owned.
  EXPECT_EQ(Status(PrefKeys::kRare, 0), PrefKeys::kOwned);
  EXPECT_EQ(PrefKeys::ActiveCar.Get(), 5);
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 0);
  const auto calls = Analytics();
  const auto tx = Transactions(calls);
  ASSERT_EQ(tx.size(), 1u);
  EXPECT_EQ(tx[0]["change"], -RarePrice());
  EXPECT_EQ(tx[0]["source"], "random_unlock_car_garage");
  EXPECT_TRUE(HasEvent(calls, "Shop_Unlock_Car5"));
  EXPECT_TRUE(Shown("newBackButton"));
}

TEST_F(GarageSceneTest, DrawHopsElevenTimesOverThreePointThreeSecondsThenPicksTheLitCar) {
  GarageSystem* g = Load();
  PrefKeys::GoldCounter.Set(RarePrice());
  Click("garageButton");
  Seconds(1.1);
  Click("randomUnlockButton");
  // Seven cars are locked here, so the click starts the animated draw instead of unlocking at
  // once.
  ASSERT_TRUE(g->isRandomEventActive);
  // The way out is hidden while the draw runs and must be back once the winner is stored.
  EXPECT_FALSE(Shown("newBackButton"));
  // Follow the highlight frame by frame: it moves 11 times and never stays on a cell.
  int lit = -1, moves = 0, frames = 0, lastLit = -1;
  // The limit of 600 frames, ten seconds, makes a draw that never ends fail the checks below
  // instead of hanging the test.
  while (g->isRandomEventActive && frames < 600) {
    int now = -1;
    // Car 0 is owned and no candidate, so the search starts at 1. If no candidate is framed, now
    // stays -1 and the frame isn't counted.
    for (int i = 1; i < 8; ++i)
      if (g->rareCarItems[static_cast<size_t>(i)]->frameShown()) now = i;
    if (now != -1 && now != lit) {
      EXPECT_NE(now, lastLit);
      lastLit = now;
      lit = now;
      ++moves;
    }
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(g->drawHopCount, 11);
  EXPECT_LE(moves, 11);
  EXPECT_GE(moves, 10);  // two hops within one frame show as one
  // 3.3 s of hops, then 0.2 s before the winner is stored; every wait ends on a frame, so each
  // of the 12 may run up to a frame over.
  EXPECT_GE(frames / 60.0, 3.5 - 1.0 / 60.0);
  // In frames, 3.5 s is 210, so the draw may take from 209 to 223 of them.
  EXPECT_LE(frames / 60.0, 3.5 + 13.0 / 60.0);
  const int winner = PrefKeys::ActiveCar.Get();
  // The stored car must be the one the highlight stopped on, so the player gets what the animation
  // showed.
  EXPECT_EQ(winner, lit);
  EXPECT_EQ(Status(PrefKeys::kRare, winner), PrefKeys::kEquipped);
  EXPECT_TRUE(Shown("newBackButton"));
}

TEST_F(GarageSceneTest, TooFewCoinsOrNothingLockedChargesNothing) {
  GarageSystem* g = Load();
  // One coin short is the closest balance that must still be refused.
  PrefKeys::GoldCounter.Set(RarePrice() - 1);
  Click("garageButton");
  Seconds(1.1);
  S().DrainCalls();
  Click("randomUnlockButton");
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), RarePrice() - 1);
  // All cars but the first are still locked, so the refused draw gave nothing away.
  EXPECT_EQ(g->GetLockedCount(g->rareCarItems), 7);
  EXPECT_TRUE(Transactions(Analytics()).empty());

  // Nothing locked: no draw and no charge, whatever the balance.
  for (int i = 1; i < 8; ++i) PrefKeys::LockStatus(PrefKeys::kRare, i).Set(PrefKeys::kOwned);
  for (int i = 0; i < GarageCatalogue::Get().spoilers; ++i)
    PrefKeys::LockStatus(PrefKeys::kSpoiler, i).Set(PrefKeys::kOwned);
  // The statuses above were written to preferences after the load, so the running garage goes over
  // them before the draws are tried.
  g->ControllStatus();
  PrefKeys::GoldCounter.Set(10000);
  S().DrainCalls();
  // The draws are called directly instead of through the button, which covers cars and spoilers
  // without switching panels.
  g->Rare_RandomUnlock();
  g->Spoiler_RandomUnlock();
  EXPECT_FALSE(g->isRandomEventActive);
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 10000);
  EXPECT_TRUE(Transactions(Analytics()).empty());
}

TEST_F(GarageSceneTest, LegendCarWonAtStatusThreeIsEquippedAfterOneAd) {
  // Status 3 is a car that is won but still needs one ad to claim. It is stored before Open so
  // that the cell comes up with its video icon.
  PrefKeys::LockStatus(PrefKeys::kLegend, 2).Set(PrefKeys::kWonUnclaimed);
  PrefKeys::CarCheckStatus(2).Set(0);
  GarageSystem* g = Open();
  Click("newClassButtons[1]");
  EXPECT_TRUE(g->legendCarItems[2]->videoIcon->activeSelf());
  // The outcome is scripted before the click, because the click is what starts the ad.
  S().localAds->Script(platform::AdScript::Skipped);
  Click("legendCarItems[2]");
  // Gives the local ad time to end and report its result before the status is read.
  Seconds(2.0);
  EXPECT_EQ(Status(PrefKeys::kLegend, 2), PrefKeys::kWonUnclaimed);  // an unpaid ad changes nothing
  S().localAds->Script(platform::AdScript::Finished);
  S().DrainCalls();
  Click("legendCarItems[2]");
  Seconds(2.0);
  EXPECT_EQ(Status(PrefKeys::kLegend, 2), PrefKeys::kEquipped);
  EXPECT_EQ(Status(PrefKeys::kRare, 0), PrefKeys::kOwned);
  EXPECT_EQ(PrefKeys::CarCheckStatus(2).Get(), 1);
  // Legend cars share one index range with the others and start at GetSpecialIndex(), so legend
  // car 2 is stored as that start plus 2.
  EXPECT_EQ(PrefKeys::ActiveCar.Get(), g->GetSpecialIndex() + 2);
  EXPECT_FALSE(g->legendCarItems[2]->videoIcon->activeSelf());
  const auto calls = Analytics();
  // One claim reports two events, one with the car's number and one for the whole class.
  EXPECT_TRUE(HasEvent(calls, "RW_Shop_Special_Car2"));
  EXPECT_TRUE(HasEvent(calls, "RW_Shop_Special"));
}

TEST_F(GarageSceneTest, LockedCarShowsItsSilhouetteAndUnknownStats) {
  GarageSystem* g = Open();
  // Clicking a locked car puts it on the platform as a silhouette, with its name and stats hidden.
  Click("rareCarItems[4]");
  EXPECT_TRUE(g->platform()->silhouetteShown());
  for (auto& t : g->_shownCarStats->_statText) EXPECT_EQ(t->text, GarageRules::kUnknownStat);
  EXPECT_EQ(g->_shownCarName->text, "???");
  Click("rareCarItems[0]");
  EXPECT_FALSE(g->platform()->silhouetteShown());
  EXPECT_NE(g->_shownCarStats->_statText[1]->text, GarageRules::kUnknownStat);
}

TEST_F(GarageSceneTest, LegendSpoilerFirstAdCountsTheSecondEquips) {
  // No ad outcome is scripted in this test; the local service's default counts as a watched ad.
  GarageSystem* g = Open();
  Click("newSideButtons[1]");
  Seconds(1.1);
  Click("newClassButtons[1]");
  Click("legendSpoilerItems[0]");
  Seconds(2.0);
  // The first of two ads only moves the counter, and the item stays locked until the target is
  // reached.
  EXPECT_EQ(Status(PrefKeys::kLegendSpoiler, 0), PrefKeys::kLocked);
  EXPECT_EQ(g->legendSpoilerItems[0]->videoCounterText->text, "1 / 2");
  Click("legendSpoilerItems[0]");
  Seconds(2.0);
  EXPECT_EQ(Status(PrefKeys::kLegendSpoiler, 0), PrefKeys::kEquipped);
  const int index = GarageCatalogue::Get().spoilers;  // legend spoilers follow the normal ones
  EXPECT_EQ(PrefKeys::ActiveSpoiler.Get(), index);
  GarageCar* car = g->platform()->GetGarageCar(g->activeCarIndex);
  ASSERT_NE(car, nullptr);
  // The garage model and the match vehicle are separate objects with their own spoiler lists, so
  // both are checked for the same index.
  EXPECT_EQ(GarageCar::Shown(car->garageCars.carSpoilers), index);
  ASSERT_TRUE(TractionFightManager::Instance && TractionFightManager::Instance->activePlayerTractionSystem);
  EXPECT_TRUE(TractionFightManager::Instance->activePlayerTractionSystem->spoilerObjects[static_cast<size_t>(index)]
                  ->activeSelf());
}

TEST_F(GarageSceneTest, ABumperOf99IsAdsAndOneOf100IsCoins) {
  // Set before Open, which loads the scene. Item 0 takes the 99 and item 1 the 100, one on each
  // side of the border between ads and coins.
  S().localRemoteConfig->Set("Garage_bumper_price_rw", "99*100*1*2*3*4");
  GarageSystem* g = Open();
  CustomItem* ads = g->frontBumperItems[0].get();
  CustomItem* coins = g->frontBumperItems[1].get();
  EXPECT_TRUE(ads->canBuyWithRewarded);
  EXPECT_FALSE(coins->canBuyWithRewarded);
  // For an ad item the value is also the number of ads to watch, so 99 becomes the target on the
  // label.
  EXPECT_EQ(ads->_videoCounterText->text, "0 / 99");
  EXPECT_TRUE(coins->_buyButton->activeSelf());
  EXPECT_EQ(coins->_itemPriceText->text, "100");
  // The rewarded one went under the rewarded tab.
  EXPECT_EQ(ads->transform()->parent()->gameObject()->name(), "frontBumperItemsRewarded");
  EXPECT_EQ(coins->transform()->parent()->gameObject()->name(), "frontBumperItemsCoins");
}

// Builds a bare pool from loose objects without the scene. It doesn't use the fixture, so it does
// the resets before and after by itself.
TEST(GarageItemPoolTest, ThreeCoinAndFiveAdItemsGetFourAndTwoSpareCells) {
  Engine::Reset();
  PlayerPrefs::OpenInMemory();
  auto services = std::make_unique<ScopedLocalServices>();
  auto* rc = GameObject::Create("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
  // The three values from 100 up are coin items, and the five below 100 are ad items.
  rc->frontBumperItemValues = "100*200*300*1*2*3*4*5";
  auto* pool = GameObject::Create("pool")->AddComponent<ItemPool>();
  GameObject* coins = GameObject::Create("coins");
  GameObject* ads = GameObject::Create("ads");
  // The order matters: countInTab and sparesInTab take 0 for coins and 1 for ads.
  pool->_itemTabs = {coins, ads};
  // One item for each of the eight values, with IDs 0 to 7.
  for (int i = 0; i < 8; ++i) {
    auto* item = GameObject::Create("item")->AddComponent<CustomItem>();
    item->_itemID = i;
    pool->_customItems.emplace_back(item);
  }
  // Fourteen is two tabs of seven, enough to fill both even if neither had an item; this split
  // uses 4 + 2 = 6 of them.
  for (int k = 0; k < 14; ++k) {
    GameObject* d = GameObject::Create("dummy");
    d->SetActive(false);
    pool->_dummyItems.emplace_back(d);
  }
  // Runs only after the config values, tabs, items and spare cells are in place, since it sorts
  // the items and hands out the spares.
  pool->LoadItems();
  EXPECT_EQ(pool->countInTab(0), 3);
  EXPECT_EQ(pool->countInTab(1), 5);
  EXPECT_EQ(pool->sparesInTab(0), 4);
  EXPECT_EQ(pool->sparesInTab(1), 2);
  // Items and spares together make seven children in each tab: 3 + 4 and 5 + 2.
  EXPECT_EQ(coins->transform()->childCount(), 7);
  EXPECT_EQ(ads->transform()->childCount(), 7);
  // As in the fixture, the engine is reset before the services are released.
  Engine::Reset();
  services.reset();
  PlayerPrefs::OpenInMemory();
}

TEST_F(GarageSceneTest, BuyingADoorStickerEquipsItAndReportsTheSpend) {
  GarageSystem* g = Load();
  PrefKeys::GoldCounter.Set(1000);
  Click("garageButton");
  Seconds(1.1);
  // Side button 3 opens the stickers, with the door list first.
  Click("newSideButtons[3]");
  Seconds(1.1);
  Click("doorStickerItems[0]");
  ASSERT_TRUE(Shown("_stickerBuyPopup"));
  EXPECT_EQ(g->_stickerPriceText->text, "200");
  // Drained with the popup already open, so only the purchase itself is counted below.
  S().DrainCalls();
  Click("stickerBuyButton");
  // 1000 - 200 = 800: the price shown in the popup is taken once.
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 800);
  EXPECT_EQ(Status(PrefKeys::kDoorSticker, 0), PrefKeys::kEquipped);
  EXPECT_EQ(PrefKeys::ActiveDoorSticker.Get(), 0);
  EXPECT_FALSE(Shown("_stickerBuyPopup"));
  EXPECT_FALSE(g->doorStickerItems[0]->customItem->_buyButton->activeSelf());
  const auto calls = Analytics();
  const auto tx = Transactions(calls);
  ASSERT_EQ(tx.size(), 1u);
  EXPECT_EQ(tx[0]["source"], "Shop_Decal_Door");
  EXPECT_EQ(tx[0]["change"], -200);
  for (const char* e : {"Shop_Decal_Door_0", "Shop_Decal_Door", "Shop_Decal_Door_0_Unlock"})
    EXPECT_TRUE(HasEvent(calls, e)) << e;
  // The sticker has to appear on the garage model as well as on the vehicle used in the match.
  EXPECT_EQ(GarageCar::Shown(g->platform()->GetGarageCar(g->activeCarIndex)->garageCars.doorStickers), 0);
  EXPECT_TRUE(TractionFightManager::Instance->activePlayerTractionSystem->doorObjects[0]->activeSelf());

  // Too few coins for the next one: the no-money popup, nothing taken.
  PrefKeys::GoldCounter.Set(100);
  Click("doorStickerItems[1]");
  EXPECT_TRUE(Shown("_noMoneyPopup"));
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 100);
}

TEST_F(GarageSceneTest, DoorAndHoodOpenTheListsTheyName) {
  GarageSystem* g = Open();
  Click("newSideButtons[3]");
  Seconds(1.1);
  // The class buttons run against the panel numbers: button 0 is the door on panel 4, button 1 the
  // hood on panel 3. Swapping either side alone would open the wrong list.
  EXPECT_EQ(g->activeSidePanel, 4);
  EXPECT_EQ(g->rareText->text, "DOOR");
  EXPECT_EQ(g->legendText->text, "HOOD");
  EXPECT_TRUE(Shown("doorStickerList"));
  EXPECT_FALSE(Shown("hoodStickerList"));
  // localEulerAngles reports angles from 0 to 360, so a turn of -60 reads as 300.
  EXPECT_NEAR(g->platformRotateParent->transform()->localEulerAngles().y, 300.f, 0.5f);  // -60
  Click("newClassButtons[1]");
  Seconds(1.1);
  EXPECT_EQ(g->activeSidePanel, 3);
  EXPECT_TRUE(Shown("hoodStickerList"));
  EXPECT_FALSE(Shown("doorStickerList"));
  EXPECT_NEAR(g->platformRotateParent->transform()->localEulerAngles().y, 335.f, 0.5f);  // -25
  Click("newClassButtons[0]");
  Seconds(1.1);
  EXPECT_EQ(g->activeSidePanel, 4);
  EXPECT_TRUE(Shown("doorStickerList"));
}

TEST_F(GarageSceneTest, TheLayerEventIsSentOncePerChange) {
  Open();
  // Drops whatever opening the garage recorded, so the counts start at zero.
  S().DrainCalls();
  // Three taps on the same button change the class only once, so the second and third must send
  // nothing.
  Click("newClassButtons[1]");
  Click("newClassButtons[1]");
  Click("newClassButtons[1]");
  EXPECT_EQ(Count(Analytics(), "garage_ui_subset_tapped"), 1);
  // In the sticker tabs "HOOD" moves from tab 4 to tab 3; both count as tab 3, so a second tap on
  // it is no change.
  Click("newSideButtons[3]");
  Seconds(1.1);
  Click("newClassButtons[1]");
  Seconds(1.1);
  Click("newClassButtons[1]");
  const auto calls = Analytics();
  // The Analytics() call further up emptied the recording, so this count covers only what happened
  // since the switch to the stickers.
  ASSERT_EQ(Count(calls, "garage_ui_subset_tapped"), 1);
  for (auto& c : calls)
    if (c.value("name", "") == "garage_ui_subset_tapped") {
      // Numbers in nlohmann::json compare by value, so 3 and 3.0 would both match here.
      EXPECT_EQ(c["params"]["Selected_Tab"], 3.0);
      EXPECT_EQ(c["params"]["Selected_Class"], 1);
    }
}

TEST_F(GarageSceneTest, LeavingReloadsOnlyAfterTheCarChanged) {
  // Both items are owned beforehand, so clicking them equips them without a price or an ad.
  PrefKeys::LockStatus(PrefKeys::kRare, 2).Set(PrefKeys::kOwned);
  PrefKeys::LockStatus(PrefKeys::kSpoiler, 0).Set(PrefKeys::kOwned);
  GarageSystem* g = Open();
  Click("newSideButtons[1]");
  Seconds(1.1);
  Click("spoilerItems[0]");
  g->drawHopCount = 12345;  // a mark that a reload would not keep
  Click("newBackButton");
  Frames(2);
  // Only a spoiler has changed so far. The mark is still there, so going back just closed the
  // garage.
  EXPECT_EQ(GarageSystem::Instance->drawHopCount, 12345);  // the same scene
  EXPECT_FALSE(g->isOpen);
  EXPECT_TRUE(Shown("garageButton"));
  Click("garageButton");
  Seconds(1.1);
  Click("rareCarItems[2]");
  Click("newBackButton");
  // The reload happens in the frames after the click. It replaces the garage, so g must not be
  // used from here on and the checks go through Instance.
  Frames(3);
  ASSERT_NE(GarageSystem::Instance.get(), nullptr);
  EXPECT_EQ(GarageSystem::Instance->drawHopCount, 0);  // reloaded
  ASSERT_TRUE(TractionFightManager::Instance->activePlayerTractionSystem);
  EXPECT_EQ(TractionFightManager::Instance->activePlayerTractionSystem->_carName, "BUGGY");
  EXPECT_EQ(GarageStateReport()["matchCar"], "BUGGY");
  // The spoiler chosen before the reload is kept and goes onto the new car.
  EXPECT_EQ(GarageStateReport()["parts"]["spoiler"], 0);
}

TEST_F(GarageSceneTest, RemovingASpoilerLeavesNoneOnTheGarageCarOrTheVehicle) {
  PrefKeys::LockStatus(PrefKeys::kSpoiler, 1).Set(PrefKeys::kOwned);
  GarageSystem* g = Open();
  Click("newSideButtons[1]");
  Seconds(1.1);
  Click("spoilerItems[1]");
  // Makes sure a spoiler is really on first; otherwise the checks for none below would pass
  // without anything being removed.
  ASSERT_EQ(PrefKeys::ActiveSpoiler.Get(), 1);
  Click("spoilerItemsNone");
  EXPECT_EQ(PrefKeys::ActiveSpoiler.Get(), -1);
  // Taking a spoiler off returns it to owned, not to locked, and the active index becomes -1.
  EXPECT_EQ(Status(PrefKeys::kSpoiler, 1), PrefKeys::kOwned);
  EXPECT_EQ(GarageCar::Shown(g->platform()->GetGarageCar(g->activeCarIndex)->garageCars.carSpoilers), -1);
  for (auto& s : TractionFightManager::Instance->activePlayerTractionSystem->spoilerObjects)
    EXPECT_FALSE(s->activeSelf());
}

TEST_F(GarageSceneTest, SpoilerDrawWithOneLeftUnlocksAtOnceAndReportsItsSpend) {
  const int n = GarageCatalogue::Get().spoilers;
  // Only the last spoiler stays locked, so the result of the draw is known to be n - 1.
  for (int i = 0; i < n - 1; ++i) PrefKeys::LockStatus(PrefKeys::kSpoiler, i).Set(PrefKeys::kOwned);
  GarageSystem* g = Load();
  const int price = RemoteConfigManager::Instance->spoilerUnlockCost;
  PrefKeys::GoldCounter.Set(price);
  Click("garageButton");
  Seconds(1.1);
  Click("newSideButtons[1]");
  Seconds(1.1);
  S().DrainCalls();
  Click("randomUnlockButton");
  EXPECT_EQ(Status(PrefKeys::kSpoiler, n - 1), PrefKeys::kEquipped);
  EXPECT_EQ(PrefKeys::ActiveSpoiler.Get(), n - 1);
  EXPECT_TRUE(Shown("newBackButton"));
  // As with the cars, a single candidate is unlocked within the click, without running any frames.
  EXPECT_FALSE(g->isRandomEventActive);
  const auto tx = Transactions(Analytics());
  ASSERT_EQ(tx.size(), 1u);
  EXPECT_EQ(tx[0]["change"], -price);
  EXPECT_EQ(tx[0]["source"], "random_unlock_spoiler_garage");
}

TEST_F(GarageSceneTest, HoodStickerAdTargetsAreReadWithTheLabelsGuard) {
  // The list has a single entry, so only sticker 0 has an ad target, and sticker 3 lies past its
  // end.
  S().localRemoteConfig->Set("Decals_Unlock_RW_Frequency", "2");
  GarageSystem* g = Open();
  Click("newSideButtons[3]");
  Seconds(1.1);
  Click("newClassButtons[1]");
  Seconds(1.1);
  EXPECT_EQ(g->hoodStickerItems[0]->videoCounterText->text, "0 / 2");
  EXPECT_FALSE(g->hoodStickerItems[3]->videoCounterText->gameObject()->activeSelf());  // no target, no label
  Click("hoodStickerItems[0]");
  Seconds(2.0);
  EXPECT_EQ(g->hoodStickerItems[0]->videoCounterText->text, "1 / 2");
  EXPECT_EQ(Status(PrefKeys::kHoodSticker, 0), PrefKeys::kLocked);
  // A sticker past the list's end: one ad unlocks it, with a warning, instead of reading past it.
  Click("hoodStickerItems[3]");
  Seconds(2.0);
  EXPECT_EQ(Status(PrefKeys::kHoodSticker, 3), PrefKeys::kEquipped);
  EXPECT_EQ(PrefKeys::ActiveHoodSticker.Get(), 3);
  bool warned = false;
  // Looks through the warnings gathered by the fixture's listener; one match is enough to keep the
  // flag set.
  for (auto& w : warnings) warned |= w.find("Decals_Unlock_RW_Frequency has no item 3") != std::string::npos;
  EXPECT_TRUE(warned);
}

TEST_F(GarageSceneTest, FreeCoinsPayTheRewardAndLeavingThenReloads) {
  GarageSystem* g = Open();
  S().DrainCalls();
  Click("rewardVideoButton");
  Seconds(2.0);
  const int reward = RemoteConfigManager::Instance->shopGetFreeMoney;
  // The in-memory balance starts at 0, so after one ad it equals the reward exactly.
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), reward);
  // No car was changed in this test, so this flag is what sets it apart from a plain visit when
  // the garage is left.
  EXPECT_TRUE(g->gettedFreeMoney);
  const auto calls = Analytics();
  const auto tx = Transactions(calls);
  ASSERT_EQ(tx.size(), 1u);
  EXPECT_EQ(tx[0]["source"], "garage_RW_reward");
  EXPECT_TRUE(HasEvent(calls, "RW_Shop_FreeMoney"));
  // The same mark as in the test for leaving: a new GarageSystem starts at 0 again.
  g->drawHopCount = 12345;
  Click("newBackButton");
  Frames(3);
  ASSERT_NE(GarageSystem::Instance.get(), nullptr);
  EXPECT_EQ(GarageSystem::Instance->drawHopCount, 0);  // reloaded
  EXPECT_FALSE(GarageSystem::Instance->gettedFreeMoney);
}

TEST_F(GarageSceneTest, EpicRevealMarksTheFirstPrizeOnce) {
  Open();
  // Set to 1 so that the first reveal finds the prize still unmarked; the call then turns it to 0.
  PrefKeys::VDay.Set(1);
  GameObject* stage = GameObject::Find("NewCarSystem");
  ASSERT_NE(stage, nullptr);
  NewCarSystem* reveal = stage->GetComponent<NewCarSystem>();
  ASSERT_NE(reveal, nullptr);
  reveal->SetNewEpicCarEffect();
  EXPECT_EQ(PrefKeys::VDay.Get(), 0);
  EXPECT_EQ(PrefKeys::ShopLand.Get(), 1);
  EXPECT_EQ(PrefKeys::VCarUnlocked.Get(), 1);
  // Put back to 0 so that a second write by the next reveal would show.
  PrefKeys::ShopLand.Set(0);
  reveal->SetNewEpicCarEffect();
  EXPECT_EQ(PrefKeys::ShopLand.Get(), 0);  // only the first time
}

}  // namespace
