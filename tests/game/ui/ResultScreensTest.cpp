// The result screens in the real game scene: panels, claims through the buttons a player taps,
// videos from the simulated ad service, the stored balance and the routing after a claim.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/UI.h"
#include "game/core/GameManager.h"
#include "game/ui/StartScreenPanels.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/match/TractionFightManager.h"
#include "game/scene/GameScene.h"
#include "game/services/ScopedLocalServices.h"
#include "game/services/ServiceLinks.h"
#include "game/ui/NeedleSwing.h"
#include "game/ui/ResultLinks.h"
#include "game/ui/UIManager.h"

using namespace engine;
using platform::AdScript;

namespace {

// Drives the result screens in the real scene as a player would: load, end the level, script the
// next video, tap a button by name, run frames, then compare the panels with the stored balance
// and the recorded service calls. The store counts at once while the number on screen counts up,
// so tests read the two separately.
class ResultScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    ServiceLinks::Clear();
    ResultLinks::Clear();
    services = std::make_unique<ScopedLocalServices>();
    PlayerPrefs::Open(services->dataDir());
    GameScene::Register();
    StartScreenPanels::loadingPanelShownThisLaunch = true;  // a level within a launch
  }
  void TearDown() override {
    // The engine goes first, while the store and services that its objects use still exist. The
    // services go last because the store sits in their data directory.
    Engine::Reset();
    ServiceLinks::Clear();
    ResultLinks::Clear();
    PlayerPrefs::Close();
    services.reset();
  }

  // Loads the game scene and runs its first frames; `tune` adjusts the remote values after they
  // were read (the default: fixed x3, no needle, no bar, plain reloads).
  void Load() {
    SceneManager::LoadSceneNow(GameScene::kGameScene);
    // Tune needs the instance that the load creates, and it runs before the first frames so that
    // they already use the adjusted values.
    Tune();
    Run(0.1f);
    // Drops the calls made during loading, so a test counts only its own transactions.
    services->services().DrainCalls();
  }
  // Virtual, so a derived fixture can choose other values without repeating Load.
  virtual void Tune() {
    rc()->dynamicClaimButton = false;
    rc()->isDynamicRewardedBarActive = false;
    rc()->isLevelEndV2Active = false;
    rc()->isLowUpgradeLevelSystem = false;
    rc()->challengeLevelStatus = false;
    rc()->getButtonDelay = 0.5f;
  }
  void Run(float seconds) {
    // Rounds to the nearest frame: 1.05 s gives 63 frames.
    for (int i = 0, n = static_cast<int>(seconds * 60.f + 0.5f); i < n; ++i) Engine::Tick(1.0 / 60.0);
  }
  UIManager* ui() { return UIManager::Instance.get(); }
  GameManager* gm() { return GameManager::Instance.get(); }
  RemoteConfigManager* rc() { return RemoteConfigManager::Instance.get(); }
  bool Click(const std::string& name) {
    std::string why;
    const bool ok = UI::ClickByName(name, &why);
    lastClickError = why;
    return ok;
  }
  std::string Label(const Ref<Button>& b) {
    // Reads the text of the button's first child, so a layout that puts another object first would
    // break this.
    return b->gameObject()->transform()->GetChild(0)->gameObject()->GetComponent<Text>()->text;
  }
  // Plays the level to a win and waits until both success buttons are on screen.
  void Win() {
    gm()->isPlaying = true;
    gm()->FinishGame();
    Run(2.f + 1.5f + 1.5f);
  }
  void Lose() {
    gm()->isPlaying = true;
    gm()->GameOver();
    // Waits 4.5 s for the fail panel and its buttons, a little less than the 5 s after a win.
    Run(3.f + 1.5f);
  }
  // Sets how the video will end, so it has to be called before the tap that starts it.
  void Ad(AdScript s) { services->services().localAds->Script(s); }
  std::vector<nlohmann::json> Calls(const std::string& call) {
    std::vector<nlohmann::json> out;
    // Every recorded call is removed from the log, also those that don't match. Asking for two
    // kinds of call in a row would leave nothing for the second.
    for (auto& c : services->services().DrainCalls())
      if (c.value("call", "") == call) out.push_back(c);
    return out;
  }
  std::vector<std::string> EventNames() {
    std::vector<std::string> out;
    for (auto& c : services->services().DrainCalls())
      if (c.value("service", "") == "analytics" && c.value("call", "") == "Event") out.push_back(c["name"]);
    return out;
  }

  std::unique_ptr<ScopedLocalServices> services;
  std::string lastClickError;
};

}  // namespace

TEST_F(ResultScreensTest, CountdownShowsThreeTwoOneThenThePullWordAndStartsTheMatch) {
  Load();
  gm()->StartGame();
  EXPECT_TRUE(ui()->panelStart->activeSelf());
  EXPECT_EQ(ui()->startCounterText->text, "3");
  // The extra 0.05 s puts this and the following samples just after each change, not on it.
  Run(1.05f);
  EXPECT_EQ(ui()->startCounterText->text, "2");
  Run(1.f);
  EXPECT_EQ(ui()->startCounterText->text, "1");
  Run(1.f);
  EXPECT_EQ(ui()->startCounterText->text, ui()->pullString);
  // The pull word comes first. The match itself starts only when the word goes away, about a
  // second later.
  EXPECT_FALSE(TractionFightManager::Instance->isTractionStarted);
  Run(1.f);
  EXPECT_FALSE(ui()->panelStart->activeSelf());
  EXPECT_TRUE(ui()->panelGame->activeSelf());
  EXPECT_TRUE(ui()->racingBar->activeSelf());
  EXPECT_TRUE(TractionFightManager::Instance->isTractionStarted);
}

TEST_F(ResultScreensTest, PlainClaimOnLevelOnePaysTheRewardOnceAndStoresItAtOnce) {
  Load();
  Win();
  ASSERT_TRUE(ui()->panelSuccess->activeSelf());
  EXPECT_EQ(GameManager::isPlayerWon, 1);
  EXPECT_EQ(ui()->_finishGoldAmount, 75);
  EXPECT_EQ(Label(ui()->buttonNext), "+75");
  // Three times the level reward: 3 * 75 = 225.
  EXPECT_EQ(Label(ui()->buttonNextX3), "+225");
  EXPECT_EQ(ui()->buttonNextXText->text, "X3");

  ASSERT_TRUE(Click("buttonNext")) << lastClickError;
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 75);  // stored before the count-up ends
  Run(0.5f);
  // Half a second in, the number on screen is still counting while the store already holds 75.
  EXPECT_LT(ui()->ShownGold(), 75);
  // A second tap does nothing: the button is off, and the claim itself pays once.
  EXPECT_FALSE(Click("buttonNext"));
  // Calls the claim directly, past the disabled button, to show that the claim itself refuses a
  // second payment.
  ui()->GetLevelEndNormalReward();
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 75);
  const auto tx = Calls("Transaction");
  ASSERT_EQ(tx.size(), 1u);
  EXPECT_EQ(tx[0]["change"], 75);
  EXPECT_EQ(tx[0]["balance"], 75);
  EXPECT_EQ(tx[0]["source"], "level_end_normal_reward");
  // The transaction reports the level as players count it, so stored index 0 becomes 1.
  EXPECT_EQ(tx[0]["level"], 1);

  // The count-up ends, then the next level loads.
  Run(1.6f);
  EXPECT_EQ(PrefKeys::LevelCounter.Get(), 1);
  EXPECT_EQ(gm()->activeLevel, 1);
  EXPECT_FALSE(ui()->panelSuccess->activeSelf());
  EXPECT_EQ(ui()->ShownGold(), 75);
}

TEST_F(ResultScreensTest, FinishedVideoPaysThreeTimesAndALateVideoNeverPaysTwice) {
  Load();
  Win();
  Ad(AdScript::Finished);
  ASSERT_TRUE(Click("buttonNextX3")) << lastClickError;
  // Taken right after the tap. It empties the log, so the transaction found later was recorded
  // after the video began.
  const auto started = EventNames();
  EXPECT_NE(std::find(started.begin(), started.end(), "RW_Claimx3_Started"), started.end());
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 0);  // nothing before the video ends
  Run(2.f);
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 225);
  // The plain button is off after the video has paid, so 75 can't be added to the 225.
  EXPECT_FALSE(ui()->buttonNext->interactable);
  const auto tx = Calls("Transaction");
  ASSERT_EQ(tx.size(), 1u);
  EXPECT_EQ(tx[0]["source"], "success_x3_reward");
  EXPECT_EQ(tx[0]["balance"], 225);
}

TEST_F(ResultScreensTest, PlainTapWhileTheVideoPlaysPaysOnlyThePlainReward) {
  Load();
  Win();
  Ad(AdScript::Finished);
  ASSERT_TRUE(Click("buttonNextX3"));
  ASSERT_TRUE(Click("buttonNext")) << lastClickError;  // the player gives up on the video
  // The video ends during this time. The balance stays at 75 and becomes neither 225 nor 300,
  // because the claim was already used.
  Run(2.5f);
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 75);
}

TEST_F(ResultScreensTest, SkippedVideoPaysNothingRestoresTheButtonsAndKeepsTheNeedleMultiplier) {
  Load();
  rc()->dynamicClaimButton = true;
  // From level 1 at a rate of 1, so the needle is due on the first level.
  rc()->dynamicBarStartLevel = 1;
  rc()->dynamicBarRate = 1;
  Win();
  // Freeze the needle upright: x5.
  auto* swing = ui()->successPanelIndicators->GetComponent<NeedleSwing>();
  // The swing would move the needle every frame. With it off, the position set below stays, and x
  // = 0 falls in the x5 zone: 75 * 5 = 375.
  swing->SetEnabled(false);
  ui()->successPanelIndicators->transform()->SetLocalPosition({0, 30, 0});
  Run(0.1f);
  EXPECT_EQ(ui()->_collectedGetMultiplier, 5);
  EXPECT_EQ(Label(ui()->buttonNextX3), "+375");

  Ad(AdScript::Skipped);
  ASSERT_TRUE(Click("buttonNextX3")) << lastClickError;
  // At -300 the needle would read x2. The tap has already fixed the multiplier, so moving it now
  // must change nothing.
  ui()->successPanelIndicators->transform()->SetLocalPosition({-300, 30, 0});  // the needle routine is stopped
  Run(1.5f);
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 0);
  EXPECT_TRUE(ui()->buttonNextX3->interactable);
  EXPECT_TRUE(ui()->buttonNext->interactable);
  EXPECT_EQ(ui()->_collectedGetMultiplier, 5);
  EXPECT_TRUE(Calls("Transaction").empty());

  Ad(AdScript::Finished);
  ASSERT_TRUE(Click("buttonNextX3")) << lastClickError;
  Run(2.f);
  // Still 375 and not the 150 that the moved needle would give: the retry uses the multiplier from
  // the first tap.
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 375);
}

TEST_F(ResultScreensTest, UnavailableVideoLeavesThePlainClaim) {
  Load();
  Win();
  Ad(AdScript::Unavailable);
  ASSERT_TRUE(Click("buttonNextX3"));
  // No video means no payment, but the plain claim must still be usable.
  Run(1.f);
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 0);
  ASSERT_TRUE(Click("buttonNext")) << lastClickError;
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 75);
}

TEST_F(ResultScreensTest, FailPanelOffersTheFailRewardAndItsTripleClaim) {
  Load();
  Lose();
  ASSERT_TRUE(ui()->panelFail->activeSelf());
  // -1 marks a loss, where a win sets 1.
  EXPECT_EQ(GameManager::isPlayerWon, -1);
  EXPECT_EQ(Label(ui()->buttonAgain), "+20");
  EXPECT_EQ(Label(ui()->buttonAgainX3), "+60");
  Ad(AdScript::Finished);
  ASSERT_TRUE(Click("buttonAgainX3")) << lastClickError;
  Run(2.f);
  // The fail reward of 20 on the first level, tripled.
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 60);
  const auto tx = Calls("Transaction");
  ASSERT_EQ(tx.size(), 1u);
  EXPECT_EQ(tx[0]["source"], "fail_x3_reward");
}

TEST_F(ResultScreensTest, NextLevelLayerAfterTheClaimWhenSwitchedOn) {
  PrefKeys::LevelCounter.Set(1);
  PrefKeys::GoldCounter.Set(10);
  Load();
  rc()->isLowUpgradeLevelSystem = true;
  rc()->isShopLandingActive = false;
  Win();
  // Stored index 1 is the second level: 75 * 2 = 150.
  EXPECT_EQ(ui()->_finishGoldAmount, 150);
  ASSERT_TRUE(Click("buttonNext"));
  Run(2.7f);
  // The old balance is kept: 10 + 150 = 160.
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 160);
  EXPECT_TRUE(ui()->_nextLevelButton->gameObject()->activeSelf());
  EXPECT_FALSE(ui()->buttonNext->gameObject()->activeSelf());
  EXPECT_TRUE(ui()->_homeButton->gameObject()->activeSelf());
  // The claim stops at the new buttons. The next level loads only after a tap on one of them.
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, GameScene::kGameScene);
  ASSERT_TRUE(Click("_nextLevelButton")) << lastClickError;
  Run(0.1f);
  EXPECT_EQ(gm()->activeLevel, 2);
}

TEST_F(ResultScreensTest, OverlappingPaymentsAreBothKept) {
  PrefKeys::LevelCounter.Set(2);
  PrefKeys::GoldCounter.Set(20);
  Load();
  ui()->GiveScoreForChest(100);
  Run(1.f);  // the first count-up is half-way
  ui()->GiveScoreForChest(50);
  // Each payment goes onto the stored balance: 20 + 100 + 50 = 170. Building on the half-counted
  // number on screen would lose part of the first payment.
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 170);
  Run(2.2f);
  EXPECT_EQ(ui()->ShownGold(), 170);
  EXPECT_EQ(ui()->gameScoreTextInUpgradeScreen->text, "170");
  const auto tx = Calls("Transaction");
  ASSERT_EQ(tx.size(), 2u);
  // The second transaction carries the balance after both payments.
  EXPECT_EQ(tx[1]["balance"], 170);
  EXPECT_EQ(tx[1]["source"], "chest_room_reward");
}

TEST_F(ResultScreensTest, DailyPaymentRefreshesTheUpgradeButtonsAndNeverRoutes) {
  Load();
  std::vector<std::pair<int, bool>> refreshed;
  // Replaces the link to the upgrade buttons with a recorder, so the test can compare the calls
  // and their order.
  ResultLinks::updateUpgradeButtonPrices = [&](int i, bool f) { refreshed.emplace_back(i, f); };
  // Set as after a won level, so that an ordinary payment would have reason to move on to the next
  // one.
  GameManager::isPlayerWon = 1;
  ui()->GiveScore(200, true, true);
  Run(2.5f);
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 200);
  EXPECT_EQ(refreshed, (std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {2, false}}));
  // Still level 0: the daily payment didn't load anything.
  EXPECT_EQ(gm()->activeLevel, 0);
  EXPECT_TRUE(ui()->golds[0] != nullptr);
}

TEST_F(ResultScreensTest, ThirdKeyOpensTheChestAndResetsTheCount) {
  Load();
  ui()->GiveKey();
  ui()->GiveKey();
  EXPECT_EQ(PrefKeys::ChestKeyCounter.Get(), 2);
  EXPECT_EQ(PrefKeys::IsChestAvailable.Get(), 0);
  ui()->GiveKey();
  // The third key turns into an available chest, and the count starts again from 0.
  EXPECT_EQ(PrefKeys::ChestKeyCounter.Get(), 0);
  EXPECT_EQ(PrefKeys::IsChestAvailable.Get(), 1);
  Transform* keys = ui()->chestKeyPanel->transform();
  // The three key images stay at full red although the count is already back at 0, so the player
  // still sees the full set.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(keys->GetChild(i)->gameObject()->GetComponent<Image>()->color.r, 1.f);
}

TEST_F(ResultScreensTest, ChallengeDeclinedClearsTheChallengeAndReloads) {
  PrefKeys::LevelCounter.Set(3);
  // The challenge is stored before the load, because the scene reads it while starting.
  PrefKeys::Special(1).Set(1);
  PrefKeys::ChallengeLevelState.Set(1);
  Load();
  ASSERT_TRUE(GameManager::IsSpecialActive());
  Lose();
  ASSERT_TRUE(ui()->buttonChallengeNoThanks->gameObject()->activeSelf());
  ASSERT_TRUE(Click("buttonChallengeNoThanks")) << lastClickError;
  Run(0.1f);
  EXPECT_EQ(PrefKeys::Special(1).Get(), 0);
  // Both entries have to be cleared, or the reloaded scene would start the challenge again.
  EXPECT_EQ(PrefKeys::ChallengeLevelState.Get(), 0);
  EXPECT_FALSE(GameManager::IsSpecialActive());
  // Declining gives no fail reward.
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 0);
}

TEST_F(ResultScreensTest, FeedbackSentenceComesFromThePool) {
  Load();
  ui()->isAlmostThere = true;
  ui()->GiveFeedBackOnRace(true);
  const std::string s = ui()->feedBackText->text;
  const auto& w = ui()->winnerSentences;
  // With isAlmostThere set, a winner's sentence may come only from the first three of the list, so
  // the search stops there. For a loser the whole list is allowed.
  EXPECT_NE(std::find(w.begin(), w.begin() + 3, s), w.begin() + 3);
  ui()->GiveFeedBackOnRace(false);
  const auto& l = ui()->loserSentences;
  EXPECT_NE(std::find(l.begin(), l.end(), ui()->feedBackText->text), l.end());
}
