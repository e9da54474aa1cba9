// The offers, the start screen's panels, the popup and the testers' panel in the real game scene:
// buttons a player taps, videos from the simulated ad service, and what the store keeps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UI.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/scene/GameScene.h"
#include "game/services/ScopedLocalServices.h"
#include "game/services/ServiceLinks.h"
#include "game/ui/AdminPanel.h"
#include "game/ui/CustomPopup.h"
#include "game/ui/OfferSystem.h"
#include "game/ui/ProgressBarController.h"
#include "game/ui/ResultLinks.h"
#include "game/ui/StartScreenPanels.h"
#include "game/ui/UIManager.h"

using namespace engine;
using platform::AdScript;

namespace {

// Runs the real game scene on simulated services and a store in their data directory. A test
// usually sets stored and remote values, calls Load, triggers a win or taps buttons by name, runs
// frames so that coroutines and videos can finish, and then reads the panels, the store and the
// drained service calls.
class OffersSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    SceneManager::ResetPending();
    ServiceLinks::Clear();
    ResultLinks::Clear();
    services = std::make_unique<ScopedLocalServices>();
    PlayerPrefs::Open(services->dataDir());
    GameScene::Register();
    // This flag is static, so it outlives a scene. Setting it here keeps the loading panel away,
    // and the launch test undoes it with ForgetLaunch.
    StartScreenPanels::loadingPanelShownThisLaunch = true;  // a level within a launch unless told
  }
  void TearDown() override {
    Engine::Reset();
    ServiceLinks::Clear();
    ResultLinks::Clear();
    PlayerPrefs::Close();
    // The services go last because the store was opened in their data directory and must be closed
    // first.
    services.reset();
  }
  // The car offers run with the map types that show the new-car bar (1, 3, 4); the default 2
  // shows the map's own progression instead.
  void Load(int storedLevel = 0) {
    // Remote and stored values are written before the scene loads. The fields of
    // RemoteConfigManager below are changed afterwards, because they belong to the instance that
    // comes with the scene.
    services->services().localRemoteConfig->Set("Progression_Map_Type", "1");
    // The stored counter starts at zero: 4 stands for the fifth level.
    PrefKeys::LevelCounter.Set(storedLevel);
    SceneManager::LoadSceneNow(GameScene::kGameScene);
    RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
    rc->dynamicClaimButton = false;
    rc->isDynamicRewardedBarActive = false;
    rc->isLevelEndV2Active = false;
    rc->challengeLevelStatus = false;
    Run(0.1f);
    // Throws away the calls made while loading, so that later checks see only what the test
    // caused.
    services->services().DrainCalls();
  }
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest frame, so a float product slightly under a whole number
    // doesn't lose one: 1.2 s gives 72 frames.
    for (int i = 0, n = static_cast<int>(seconds * 60.f + 0.5f); i < n; ++i) Engine::Tick(1.0 / 60.0);
  }
  // Ends the level as won without playing the match. FinishGame is called with isPlaying set, as
  // it would be in a running level.
  void Win() {
    GameManager::Instance->isPlaying = true;
    GameManager::Instance->FinishGame();
  }
  bool Click(const std::string& name) {
    std::string why;
    // The reason for a refused click is kept so that a failing ASSERT can print it.
    const bool ok = UI::ClickByName(name, &why);
    lastClickError = why;
    return ok;
  }
  std::vector<std::string> EventNames() {
    std::vector<std::string> out;
    // Draining empties the whole log, including calls that aren't events. A second call therefore
    // returns only what came since, and tests also call this with the result ignored to discard
    // earlier events.
    for (auto& c : services->services().DrainCalls())
      if (c.value("service", "") == "analytics" && c.value("call", "") == "Event") out.push_back(c["name"]);
    return out;
  }
  static bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }
  OfferSystem* offers() { return OfferSystem::Instance.get(); }
  // The percent labels the bar shows from the success panel on, sampled every frame.
  std::vector<std::string> Percents(float seconds) {
    std::vector<std::string> seen;
    for (int i = 0, n = static_cast<int>(seconds * 60.f); i < n; ++i) {
      Engine::Tick(1.0 / 60.0);
      const std::string p = offers()->percentText->text;
      // A label is recorded only while the panel is visible and only when it differs from the last
      // one. The front is therefore the percent the bar started from and the back is the one it
      // stopped at.
      if (offers()->newCarPanel->activeInHierarchy() && (seen.empty() || seen.back() != p)) seen.push_back(p);
    }
    return seen;
  }

  std::unique_ptr<ScopedLocalServices> services;
  std::string lastClickError;
};

}  // namespace

TEST_F(OffersSceneTest, TheFirstLevelFillsAFifthAndOffersNothing) {
  Load(0);
  Win();
  const std::vector<std::string> seen = Percents(6.f);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "%0");
  // One level is worth a fifth of the bar, so index 0 goes from 0 to 20 percent and the car stays
  // locked.
  EXPECT_EQ(seen.back(), "%20");
  EXPECT_FALSE(offers()->specialOfferPanel->activeSelf());
  const int k = PrefKeys::CurrentProgressionCar.Get();
  EXPECT_EQ(PrefKeys::LockStatus(PrefKeys::kLegend, k).Get(), PrefKeys::kLocked);
}

TEST_F(OffersSceneTest, TheFifthLevelWinsTheCarAndAFinishedVideoEquipsIt) {
  // Index 4 is the fifth level: the bar starts at 80 percent and this win fills it.
  Load(4);
  ASSERT_EQ(GameManager::Instance->tmpActiveLevel, 4);
  Win();
  const std::vector<std::string> seen = Percents(6.f);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "%80");
  EXPECT_EQ(seen.back(), "%100");
  const int k = PrefKeys::CurrentProgressionCar.Get();
  // Winning is not yet owning. The car waits in the unclaimed state until a video is watched to
  // its end.
  EXPECT_EQ(PrefKeys::LockStatus(PrefKeys::kLegend, k).Get(), PrefKeys::kWonUnclaimed);
  // A check status of 0 marks the car as new, which is the value the garage badge counts.
  EXPECT_EQ(PrefKeys::CarCheckStatus(k).Get(), 0);
  ASSERT_TRUE(offers()->specialOfferPanel->activeSelf());

  // A skipped video grants nothing; only "no thanks" comes back.
  services->services().localAds->Script(AdScript::Skipped);
  ASSERT_TRUE(Click("buttonSpecialOffer")) << lastClickError;
  Run(3.f);
  EXPECT_EQ(PrefKeys::LockStatus(PrefKeys::kLegend, k).Get(), PrefKeys::kWonUnclaimed);
  // After a skipped video the get button stays off, so the player can only decline.
  EXPECT_FALSE(offers()->buttonSpecialOffer->interactable);
  EXPECT_TRUE(offers()->buttonSpecialNoThanks->interactable);

  // The get button stays disabled after a failed video: only a new offer would enable it again.
  offers()->buttonSpecialOffer->interactable = true;
  services->services().localAds->Script(AdScript::Finished);
  // Discards the events of the skipped attempt. Otherwise its own start event could satisfy the
  // check for the second one.
  EventNames();
  ASSERT_TRUE(Click("buttonSpecialOffer")) << lastClickError;
  Run(3.f);
  EXPECT_EQ(PrefKeys::LockStatus(PrefKeys::kLegend, k).Get(), PrefKeys::kEquipped);
  // ActiveCar uses one numbering for the cars, in which legend car k sits at k + 8.
  EXPECT_EQ(PrefKeys::ActiveCar.Get(), k + 8);
  // Equipping also marks the car as looked at, so it no longer counts for the badge.
  EXPECT_EQ(PrefKeys::CarCheckStatus(k).Get(), 1);
  const auto names = EventNames();
  EXPECT_TRUE(Has(names, "RW_SpecialOffer_Started"));
  EXPECT_TRUE(Has(names, "RW_SpecialOffer_Car" + std::to_string(k)));
  EXPECT_TRUE(Has(names, "RW_SpecialOffer"));
  // The OK button takes the place of the get button, and the panel stays open until it is tapped.
  EXPECT_TRUE(offers()->buttonSpecialOfferOk->gameObject()->activeSelf());
  EXPECT_FALSE(offers()->buttonSpecialOffer->gameObject()->activeSelf());
  ASSERT_TRUE(Click("buttonSpecialOfferOk")) << lastClickError;
  Run(1.f);
  EXPECT_FALSE(offers()->specialOfferPanel->activeSelf());
}

TEST_F(OffersSceneTest, DecliningKeepsTheCarWaitingForAVideoInTheGarage) {
  Load(4);
  Win();
  Run(6.f);
  const int k = PrefKeys::CurrentProgressionCar.Get();
  ASSERT_TRUE(Click("buttonSpecialNoThanks")) << lastClickError;
  Run(1.f);
  EXPECT_FALSE(offers()->specialOfferPanel->activeSelf());
  // Declining closes the panel but doesn't take the car back: it stays won and unclaimed.
  EXPECT_EQ(PrefKeys::LockStatus(PrefKeys::kLegend, k).Get(), PrefKeys::kWonUnclaimed);
}

TEST_F(OffersSceneTest, AnEpicCarAlreadyWonPaysTheMoneyPrizeInstead) {
  // Stored before the scene loads, as if an earlier session had already granted the epic car.
  PrefKeys::VCarUnlocked.Set(1);
  Load(3);
  RemoteConfigManager::Instance->isValentinesDayActive = true;
  // The offer coroutine is started directly, so no level has to be won first.
  offers()->StartCoroutine(offers()->ShowEpicCarOffer(0));
  Run(3.f);
  EXPECT_TRUE(UIManager::Instance->panelSuccess->activeSelf());
  EXPECT_EQ(UIManager::Instance->_finishGoldAmount, 1000);
  EXPECT_FALSE(offers()->_epicCarOffer->activeSelf());
  // The money replaces the car, so the grant must not run: legend car 12 stays locked.
  EXPECT_EQ(PrefKeys::LockStatus(PrefKeys::kLegend, 12).Get(), PrefKeys::kLocked);
}

TEST_F(OffersSceneTest, TheFirstEpicCarIsGrantedAsTheOfferShows) {
  Load(3);
  offers()->StartCoroutine(offers()->ShowEpicCarOffer(0));
  // No button is tapped during these 2.5 s. The car is equipped while the offer is still on
  // screen, so the grant doesn't depend on an answer.
  Run(2.5f);
  EXPECT_TRUE(offers()->_epicCarOffer->activeSelf());
  EXPECT_EQ(PrefKeys::LockStatus(PrefKeys::kLegend, 12).Get(), PrefKeys::kEquipped);
  // Legend car 12 is number 20 in the ActiveCar numbering, 12 + 8.
  EXPECT_EQ(PrefKeys::ActiveCar.Get(), 20);
  EXPECT_EQ(PrefKeys::VCarUnlocked.Get(), 1);
}

TEST_F(OffersSceneTest, TheBadgeCountsTheCarsNotLookedAtYet) {
  PrefKeys::CarCheckStatus(2).Set(0);
  PrefKeys::CarCheckStatus(5).Set(0);
  PrefKeys::CarCheckStatus(1).Set(1);
  Load(3);
  EXPECT_TRUE(offers()->carCheckImage->activeInHierarchy());
  // Cars 2 and 5 count because their status is 0. Car 1 was looked at, and cars without a stored
  // status don't count either.
  EXPECT_EQ(offers()->carCheckText->text, "2");
  // Resets the engine but leaves the store open, so the statuses written next are read by the new
  // scene.
  Engine::Reset();
  PrefKeys::CarCheckStatus(2).Set(1);
  PrefKeys::CarCheckStatus(5).Set(1);
  Load(3);
  EXPECT_FALSE(offers()->carCheckImage->activeSelf());
  EXPECT_EQ(offers()->carCheckText->text, "0");
}

TEST_F(OffersSceneTest, ThePopupRunsItsActionOnceAndOnlyTheActionSendsTheSeenEvent) {
  Load(2);
  CustomPopup* popup = CustomPopup::Instance.get();
  ASSERT_NE(popup, nullptr);
  // Counts how often the action runs. The same data object is loaded twice below, so a wrong run
  // on closing would raise it to 2.
  int runs = 0;
  auto data = std::make_shared<CustomPopupData>();
  data->titleText = "NEWS";
  data->popupSeenEvent = "Popup_Test_Seen";
  data->popupClosedEvent = "Popup_Test_Closed";
  data->executionButtonEvent.push_back([&runs] { ++runs; });
  popup->LoadPopup(data);
  EXPECT_FALSE(popup->_executeButton->interactable);  // until the opening ends
  // Long enough for the opening to end, which is when the button becomes usable.
  Run(1.2f);
  ASSERT_TRUE(popup->_executeButton->interactable);
  EXPECT_EQ(popup->_titleText->text, "NEWS");
  EventNames();
  ASSERT_TRUE(Click("popupExecuteButton")) << lastClickError;
  // A second tap during the closing must be refused, or the action could run twice.
  EXPECT_FALSE(Click("popupExecuteButton"));  // disabled at once
  Run(1.2f);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(popup->_popupBackground->gameObject()->activeSelf());
  auto names = EventNames();
  // The event is counted and not merely looked for, so that a doubled one would fail here.
  EXPECT_EQ(std::count(names.begin(), names.end(), "Popup_Test_Seen"), 1);

  // The second pass leaves through the close button, which runs no action and sends neither of the
  // two events.
  popup->LoadPopup(data);
  Run(1.2f);
  // The image is replaced on a popup that is already open, and the override must survive the
  // closing.
  popup->OverrideContentImage("heart");
  ASSERT_TRUE(Click("popupCloseButton")) << lastClickError;
  Run(1.2f);
  EXPECT_EQ(runs, 1);
  names = EventNames();
  EXPECT_FALSE(Has(names, "Popup_Test_Seen"));
  EXPECT_FALSE(Has(names, "Popup_Test_Closed"));
  EXPECT_EQ(popup->_contentImage->sprite, "heart");
}

TEST_F(OffersSceneTest, TheLoadingPanelShowsAtALaunchOnlyAndAgainAfterAKill) {
  // Clears the flag that SetUp set, so the next load counts as a launch.
  StartScreenPanels::ForgetLaunch();  // a new process
  // Leftovers of an interrupted event level. A launch must clear both, or the player would start
  // in that mode.
  PrefKeys::BattleEventMode.Set(1);
  PrefKeys::Special(2).Set(1);
  Load(3);
  StartScreenPanels* p = StartScreenPanels::Instance.get();
  EXPECT_TRUE(p->loadingCanvas->activeSelf());
  EXPECT_EQ(PrefKeys::BattleEventMode.Get(), 0);
  EXPECT_EQ(PrefKeys::Special(2).Get(), 0);
  // Load has already run 0.1 s, so this checks at about 1.6 s and the next step at about 2.6 s, on
  // either side of the 2 s minimum.
  Run(1.5f);
  EXPECT_TRUE(p->loadingCanvas->activeSelf());  // at least 2 s
  Run(1.f);
  EXPECT_FALSE(p->loadingCanvas->activeSelf());
  EXPECT_FLOAT_EQ(p->loadingInImage->fillAmount, 1.f);

  // A level reload within the launch: no panel, no "scene_open".
  SceneManager::LoadSceneNow(GameScene::kGameScene);
  Run(0.1f);
  EXPECT_FALSE(StartScreenPanels::Instance->loadingCanvas->activeSelf());
  // Load drained the events of the first launch, so an event found here could only come from the
  // time after it.
  EXPECT_FALSE(Has(EventNames(), "scene_open"));

  // Killed without the quit hook, then launched: the panel and "scene_open" come back.
  Engine::Reset();
  // Resetting the engine removes the scene but doesn't stand for a new process. ForgetLaunch does,
  // by dropping the static launch state.
  StartScreenPanels::ForgetLaunch();
  SceneManager::LoadSceneNow(GameScene::kGameScene);
  Run(0.1f);
  EXPECT_TRUE(StartScreenPanels::Instance->loadingCanvas->activeSelf());
  EXPECT_TRUE(Has(EventNames(), "scene_open"));
}

TEST_F(OffersSceneTest, TheStripShowsTheGroupOfTheCurrentLevel) {
  // Set before Load, because the strip is expected to be active as soon as the scene is up.
  services->services().localRemoteConfig->Set("is_new_UI_design_on", "true");
  Load(6);  // level 7
  ProgressBarController* strip = ProgressBarController::Instance.get();
  ASSERT_NE(strip, nullptr);
  ASSERT_TRUE(strip->gameObject()->activeInHierarchy());
  // Level 7 belongs to the group 6 to 10, so box k shows 6 + k.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(strip->_levelTexts[static_cast<size_t>(k)]->text, std::to_string(6 + k));
  // Box 1 holds level 7 and is enlarged as the current one. Box 0 holds level 6 and has the colour
  // of a passed level.
  EXPECT_GT(strip->_levelBoxes[1]->gameObject()->transform()->localScale().x, 1.f);
  EXPECT_EQ(strip->_levelBoxes[0]->color, strip->_passLevelColor);
  EXPECT_FALSE(strip->_shiningObject->activeSelf());
}

TEST_F(OffersSceneTest, TheSettingsStoreSoundAndVibration) {
  // Both start switched on in the store, so the first tap on each has something to switch off.
  PrefKeys::Sound.Set(1);
  PrefKeys::Vibration.Set(1);
  Load(2);
  ASSERT_EQ(PrefKeys::Sound.Get(), 1);
  ASSERT_TRUE(Click("settingsButton")) << lastClickError;
  ASSERT_TRUE(StartScreenPanels::Instance->panelSettings->activeSelf());
  ASSERT_TRUE(Click("buttonSoundOn")) << lastClickError;
  EXPECT_EQ(PrefKeys::Sound.Get(), 0);
  // The two buttons swap places: tapping the "on" button stores 0 and brings up the "off" button,
  // which stores 1 again.
  EXPECT_TRUE(StartScreenPanels::Instance->buttonSoundOff->gameObject()->activeSelf());
  ASSERT_TRUE(Click("buttonVibrationOn")) << lastClickError;
  EXPECT_EQ(PrefKeys::Vibration.Get(), 0);
  ASSERT_TRUE(Click("buttonVibrationOff")) << lastClickError;
  EXPECT_EQ(PrefKeys::Vibration.Get(), 1);
  ASSERT_TRUE(Click("settingsCloseButton")) << lastClickError;
  EXPECT_FALSE(StartScreenPanels::Instance->panelSettings->activeSelf());
}

TEST_F(OffersSceneTest, TheTestersPanelShowsOnlyInAdminModeWithItsCaptions) {
  Load(2);
  EXPECT_FALSE(AdminPanel::Instance->adminPanelObject->activeSelf());
  // The panel decides at load time, so the scene is rebuilt after the remote value changes.
  Engine::Reset();
  services->services().localRemoteConfig->Set("Admin_Mode_On", "true");
  Load(2);
  AdminPanel* a = AdminPanel::Instance.get();
  ASSERT_TRUE(a->adminPanelObject->activeSelf());
  // A caption names what the next tap will do, not the present state.
  EXPECT_EQ(a->carStatusText->text, "Tüm araçları aç");
  EXPECT_EQ(a->adStatusText->text, "reklamları kapat");
  EXPECT_EQ(a->greenScreenStatusText->text, "green screeni aç");
  ASSERT_TRUE(Click("adStatusButton")) << lastClickError;
  EXPECT_EQ(PrefKeys::AdsStatus.Get(), 1);
  // After the tap the ads are off, so the caption now offers to turn them on.
  EXPECT_EQ(a->adStatusText->text, "reklamları aç");
}

TEST_F(OffersSceneTest, TheLevelFieldTakesWholeNumbersOfOneOrMore) {
  services->services().localRemoteConfig->Set("Admin_Mode_On", "true");
  Load(2);
  AdminPanel* a = AdminPanel::Instance.get();
  for (const char* bad : {"abc", "0"}) {
    a->customLevel->SetText(bad);
    ASSERT_TRUE(Click("customLevelButton")) << lastClickError;
    // Rejected text leaves the stored counter at the 2 that Load wrote, and a message tells the
    // tester.
    EXPECT_EQ(PrefKeys::LevelCounter.Get(), 2) << bad;
    EXPECT_FALSE(a->customLevelMessage->text.empty()) << bad;
  }
  a->customLevel->SetText("15");
  ASSERT_TRUE(Click("customLevelButton")) << lastClickError;
  // The field takes the level as players see it, while the store counts from zero: 15 becomes 14.
  EXPECT_EQ(PrefKeys::LevelCounter.Get(), 14);
  Run(0.2f);  // the reload
  EXPECT_EQ(UIManager::Instance->levelCounterNumber, 15);
}

TEST_F(OffersSceneTest, UnlockAllSwitchedOffLocksOnlyWhatItUnlocked) {
  services->services().localRemoteConfig->Set("Admin_Mode_On", "true");
  // These two cars are held before everything is unlocked, so switching off again must leave them
  // exactly as they are.
  PrefKeys::LockStatus(PrefKeys::kRare, 3).Set(PrefKeys::kOwned);           // bought
  PrefKeys::LockStatus(PrefKeys::kLegend, 1).Set(PrefKeys::kWonUnclaimed);  // won
  Load(2);
  AdminPanel::Instance->UnlockAllCars();
  Run(0.2f);
  EXPECT_EQ(PrefKeys::CarStatus.Get(), 1);
  // Rare 5 and legend 0 had no status of their own and are owned only through the switch.
  EXPECT_EQ(PrefKeys::LockStatus(PrefKeys::kRare, 5).Get(), PrefKeys::kOwned);
  EXPECT_EQ(PrefKeys::LockStatus(PrefKeys::kLegend, 0).Get(), PrefKeys::kOwned);
  // Equipping a car that the switch unlocked changes its status, and that is what protects it from
  // being locked again.
  PrefKeys::LockStatus(PrefKeys::kLegend, 4).Set(PrefKeys::kEquipped);  // equipped meanwhile
  // The same call works as a toggle: with CarStatus at 1 it takes the unlocks back.
  AdminPanel::Instance->UnlockAllCars();
  Run(0.2f);
  EXPECT_EQ(PrefKeys::CarStatus.Get(), 0);
  EXPECT_EQ(PrefKeys::LockStatus(PrefKeys::kRare, 5).Get(), PrefKeys::kLocked);
  EXPECT_EQ(PrefKeys::LockStatus(PrefKeys::kLegend, 0).Get(), PrefKeys::kLocked);
  EXPECT_EQ(PrefKeys::LockStatus(PrefKeys::kRare, 3).Get(), PrefKeys::kOwned);
  EXPECT_EQ(PrefKeys::LockStatus(PrefKeys::kLegend, 1).Get(), PrefKeys::kWonUnclaimed);
  EXPECT_EQ(PrefKeys::LockStatus(PrefKeys::kLegend, 4).Get(), PrefKeys::kEquipped);
}
