// The match in the real game scene, headless: the level starts through the game manager, the
// countdown releases the cars, the pointer gives gas, the chain measures and tears, and the
// finish triggers decide.
#include <algorithm>
#include <cmath>

#include "MatchSceneFixture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/PrefKeys.h"
#include "game/match/chain/ChainAttachment.h"
#include "game/match/road/CollidableObject.h"
#include "game/match/road/FinishLine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/cameras/ObjectTracker.h"
#include "game/match/cars/PlayerUpgradedBoost.h"
#include "engine/vehicle/CarController.h"
#include "game/match/road/WreckingBallSystemController.h"
#include "engine/core/Debug.h"
#include "engine/time/Time.h"

using engine::PlayerPrefs;

namespace {
// Holds while the tension is low, lets go when the warning shows.
struct CarefulThumb {
  bool hold = true;
  // Works with two thresholds so the thumb does not flicker. At a resistance of 10000 it lets go
  // above 7200 and presses again below 5000; in between it keeps its last choice.
  void operator()(TractionFightManager* m) {
    ChainRope* r = m->mainChain();
    // The warning is tested first, so while it shows the pointer stays up even if the force is
    // already below half the resistance.
    if (m->isWarningIconShown() || r->currentForceOnChain() > 0.72f * r->tearResistance()) hold = false;
    else if (r->currentForceOnChain() < 0.5f * r->tearResistance()) hold = true;
    // Written on every call, and PlayUntilResult calls this before its tick, so the frame that
    // follows already runs with the new choice.
    TouchInput::SetPointer(hold);
  }
};

int CountOf(const std::vector<std::string>& v, const std::string& name) {
  return static_cast<int>(std::count(v.begin(), v.end(), name));
}
}  // namespace

TEST_F(MatchSceneFixture, LevelOneIsWonByInputAlone) {
  LoadGame();
  ASSERT_NE(Player(), nullptr);
  GameManager::Instance->StartGame();
  CarefulThumb thumb;
  int frame = 0;
  // The limit of 90 s is 5400 frames. If neither side wins by then the result is 0, which fails
  // the check for 1 just as a loss (-1) does.
  const int result = PlayUntilResult(90.f, [&] {
    thumb(Match());
    // The trace prints once every 60 frames, and only when MATCH_TRACE is set in the environment,
    // so normal runs stay quiet.
    if (++frame % 60 == 0 && std::getenv("MATCH_TRACE"))
      std::printf("t=%d load=%.2f F=%.0f R=%.0f hold=%d warn=%d ts=%.1f tear=%d\n", frame / 60, LoadZ(),
                  Match()->mainChain()->currentForceOnChain(), Match()->mainChain()->tearResistance(), thumb.hold,
                  Match()->isWarningIconShown(), engine::Time::timeScale, Match()->mainChain()->tearingEnabled());
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(PrefKeys::LevelCounter.Get(), 1);
  EXPECT_FALSE(Player()->isTeared);
  // The time scale is global and the bonus stage lowers it, so a level must end with it back at 1
  // or what follows would run slowed.
  EXPECT_EQ(engine::Time::timeScale, 1.f);
}

TEST_F(MatchSceneFixture, TouchBeforeTheCountdownGivesNoGas) {
  LoadGame();
  GameManager::Instance->StartGame();
  TouchInput::SetPointer(true);
  Seconds(2.5f);  // the countdown lasts 4 s
  EXPECT_FALSE(Player()->isControlsEnabled);
  EXPECT_EQ(Player()->thisInputManager->verticalSpeed, 0.f);
  EXPECT_NEAR(LoadZ(), 2.f, 0.05f);
  // 2.5 s and 2 s make 4.5 s, half a second past the countdown. The pointer has been down all
  // along, so full gas must come without a new press.
  Seconds(2.f);
  EXPECT_TRUE(Match()->isTractionStarted);
  EXPECT_EQ(Player()->thisInputManager->verticalSpeed, 1.f);
}

TEST_F(MatchSceneFixture, OverPulledChainTearsAndLosesTheLevel) {
  // Stored before LoadGame because the scene sets itself up from the saved level while it loads; a
  // later change would not shape this match.
  PlayerPrefs::SetInt("LevelCounter", 3);
  LoadGame();
  GameManager::Instance->StartGame();
  Seconds(4.2f);  // past the 4 s countdown
  ASSERT_TRUE(Match()->isTractionStarted);
  // Called only to empty the record of service calls, so that the count further down sees just the
  // events from here on.
  AnalyticsEvents();
  // Far below the chain's usual strength, so holding full gas is enough to break it within the
  // loop below.
  Match()->SetGlobalResistanceOnMultiChain(1500.f);
  TouchInput::SetPointer(true);
  // 0.01 s rounds to one frame (0.01 * 60 + 0.5 = 1.1, cut to 1), so this steps frame by frame for
  // at most 300 frames, or 5 s, and stops on the very frame of the tear.
  for (int i = 0; i < 300 && !Player()->isTeared; ++i) Seconds(0.01f);
  ASSERT_TRUE(Player()->isTeared);
  // The back part breaks off as a body of its own and flies up.
  engine::Transform* back = Player()->pickUpBackPart->transform();
  // The part must have left the car's hierarchy, otherwise it would go on moving with the car
  // instead of by its own Rigidbody.
  EXPECT_EQ(back->parent(), nullptr);
  ASSERT_NE(back->gameObject()->GetComponent<engine::Rigidbody>(), nullptr);
  const float y0 = back->position().y;
  // A quarter second is 15 frames. The height is taken before it, so the check measures the rise
  // itself and not where the part happened to sit on the car.
  Seconds(0.25f);
  EXPECT_GT(back->position().y, y0 + 0.3f);
  Seconds(2.f);
  EXPECT_FALSE(GameManager::Instance->isPlaying);
  // After a tear no finish line counts and the camera no longer follows.
  for (FinishLine* f : engine::FindObjectsOfType<FinishLine>(true)) EXPECT_FALSE(f->isColliderEnabled());
  EXPECT_FALSE(Match()->gameCam->isTrackingEnabled);
  EXPECT_EQ(CountOf(AnalyticsEvents(), "Level_Failed"), 1);
  // If the loss is already decided, PlayUntilResult returns its value without ticking; otherwise
  // it allows up to 5 s more.
  EXPECT_EQ(PlayUntilResult(5.f), -1);
}

TEST_F(MatchSceneFixture, OpponentLoadAtTheFinishFailsTheLevel) {
  PlayerPrefs::SetInt("LevelCounter", 3);
  LoadGame();
  GameManager::Instance->StartGame();
  Seconds(4.2f);  // past the 4 s countdown
  AnalyticsEvents();
  // The contact is staged without physics: the relay on the load's first child is told what it
  // touched and then handed to OnPassFinish. CollidedObject has to be set first, since the handler
  // gets nothing but the relay.
  auto* relay = Match()->AIPulledRB->transform()->GetChild(0)->gameObject()->GetComponent<CollidableObject>();
  relay->CollidedObject = Match()->AIFinishObj.get();
  Match()->OnPassFinish(relay);
  EXPECT_FALSE(GameManager::Instance->isPlaying);
  EXPECT_FALSE(Match()->isFeedbackRunning());
  bool found = false;
  // Reads the raw calls because AnalyticsEvents keeps only the names and would throw away the
  // params that hold the reason. Draining also empties the record, so one loop has to do both
  // checks.
  for (auto& c : services->services().DrainCalls())
    if (c.value("name", "") == "Level_Failed") {
      found = true;
      EXPECT_EQ(c["params"]["failed_reason"], "ai_get_finish");
    }
  EXPECT_TRUE(found);
  EXPECT_FALSE(Player()->isControlsEnabled);  // every car stops
}

TEST_F(MatchSceneFixture, ChestLevelHasOnlyTheChestChain) {
  // Both the remote value and the level have to be in place before LoadGame, because the chest
  // layout is chosen while the scene loads.
  services->services().localRemoteConfig->Set("Chest_Type", "1");
  PlayerPrefs::SetInt("LevelCounter", 5);
  LoadGame();
  ASSERT_TRUE(GameManager::Instance->isChestLevel);
  EXPECT_TRUE(Match()->isChestLevel);
  EXPECT_EQ(Match()->spawnedAICar.get(), nullptr);
  // A chest level leaves out the opponent's car but keeps both load objects in the scene, merely
  // inactive. Code that walks the loads or the links must therefore check their active state, not
  // just for null.
  EXPECT_FALSE(Match()->playerPulledRB->activeInHierarchy());
  EXPECT_FALSE(Match()->AIPulledRB->activeInHierarchy());
  for (auto& l : Match()->allPlayerLinks) EXPECT_FALSE(l->gameObject()->activeInHierarchy());
  EXPECT_TRUE(Match()->playerChestLink->activeInHierarchy());
  EXPECT_EQ(Player()->carRB->constraints(), 114);
}

TEST_F(MatchSceneFixture, ValentinesDayCreatesNoMatchCars) {
  PlayerPrefs::SetInt("V_Day", 1);
  LoadGame();
  EXPECT_EQ(Match()->spawnedPlayerCar.get(), nullptr);
  EXPECT_EQ(Match()->spawnedAICar.get(), nullptr);
  // Checks the whole scene and not only the two spawn fields, so a car created some other way
  // would be noticed too.
  EXPECT_TRUE(engine::FindObjectsOfType<TractionSystemController>().empty());
  EXPECT_TRUE(Match()->gameCam->isValentinesDayCamera);
}

TEST_F(MatchSceneFixture, BonusLinesKeepTheLastMultiplier) {
  LoadGame();
  auto* relay = Match()->playerPulledRB->transform()->GetChild(0)->gameObject()->GetComponent<CollidableObject>();
  engine::Transform* f = Match()->finishObj->transform();
  // The bonus lines are children of the finish object and are named after their multiplier, so the
  // names are part of the contract between scene and code.
  relay->CollidedObject = f->Find("5")->gameObject();
  Match()->OnPassFinish(relay);
  EXPECT_EQ(Match()->bonusMultiplierOnLevelEnd, 5);
  EXPECT_TRUE(f->Find("5")->GetChild(0)->gameObject()->activeSelf());
  relay->CollidedObject = f->Find("3")->gameObject();
  Match()->OnPassFinish(relay);
  // Crossing 5 and then 3 leaves 3: the last line touched replaces the value, and no maximum is
  // kept.
  EXPECT_EQ(Match()->bonusMultiplierOnLevelEnd, 3);
}

TEST_F(MatchSceneFixture, StrainFeedbackStartsOnceAndBoostOfAnUnlistedAmountEndsAtOnce) {
  LoadGame();
  TractionSystemController* p = Player();
  // Set by hand because no countdown has run here. It also gives the later check its meaning,
  // since GiveBoost has to turn the controls off again.
  p->isControlsEnabled = true;
  p->SetSmoke(true);
  // The repeated call must not start the effect again, which is why smokeStarts stays at 1.
  // Callers may therefore call SetSmoke on every frame.
  p->SetSmoke(true);
  EXPECT_EQ(p->smokeStarts, 1);
  p->SetSmoke(false);
  p->SetSmoke(false);
  EXPECT_FALSE(p->forceMax);
  // 0.6 is not among the boost amounts the car knows, so gas and boost are back at 0 straight
  // after the call. The switch to bonus mode still happens and still takes control from the
  // player.
  p->GiveBoost(0.6f);
  EXPECT_EQ(p->thisInputManager->verticalSpeed, 0.f);
  EXPECT_EQ(p->thisInputManager->boost, 0.f);
  EXPECT_FALSE(p->isControlsEnabled);
  EXPECT_TRUE(p->isBonusModeEnabled);
  TouchInput::SetPointer(true);
  Frames(2);
  EXPECT_EQ(p->thisInputManager->verticalSpeed, 0.f);  // the touch no longer drives
}

TEST_F(MatchSceneFixture, GaragePartsAndEngineVisuals) {
  LoadGame();
  TractionSystemController* p = Player();
  // An index past the list shows the last spoiler (the list holds as many as the garage offers).
  const int last = static_cast<int>(p->spoilerObjects.size()) - 1;
  // The cases below use index 2, so a shorter list has to stop the test here before they run.
  ASSERT_GE(last, 2);
  // Pairs a stored index with the spoiler that must show. With five spoilers last is 4, so a
  // stored 8 shows number 4, -1 shows none and 2 shows itself.
  struct Case {
    int spoiler, shown;
  } spoilers[] = {{last + 4, last}, {-1, -1}, {2, 2}};
  for (auto c : spoilers) {
    PlayerPrefs::SetInt("ActiveSpoiler", c.spoiler);
    p->SetCurrentSpoilerType();
    // Checks every spoiler and not just the chosen one, so one left on from the case before would
    // fail.
    for (int i = 0; i <= last; ++i)
      EXPECT_EQ(p->spoilerObjects[static_cast<size_t>(i)]->activeSelf(), i == c.shown) << c.spoiler;
  }
  // Pairs an engine level with the index of its visual: level 1 has none (-1), level 2 shows the
  // first, and level 25 shows the last of the twelve.
  struct Engine {
    int level, visual;
  } engines[] = {{7, 4}, {25, 11}, {1, -1}, {2, 0}};
  for (auto e : engines) {
    PlayerPrefs::SetInt("upgrade0_level", e.level);
    p->SetCurrentUpgradedEngineType();
    EXPECT_EQ(p->activeEngineUpgradeType, e.visual);
    for (int i = 0; i < 12; ++i)
      EXPECT_EQ(p->engineUpgradeObjects[static_cast<size_t>(i)]->gameObject()->activeSelf(), i == e.visual);
  }
}

TEST_F(MatchSceneFixture, ChainVisualsByChainLevel) {
  LoadGame();
  PlayerPrefs::SetInt("upgrade1_level", 11);
  // The preference is read inside this call, so a new level shows only after UpgradeChainVisuals
  // runs again.
  Match()->UpgradeChainVisuals();
  ChainRope* first = Match()->allPlayerLinks[0]->rope();
  EXPECT_EQ(first->chainObjRenderer.linkModels, (std::vector<int>{8, 100}));
  EXPECT_FLOAT_EQ(Match()->lastLinkStartSize, 8.f);
  EXPECT_FLOAT_EQ(Match()->lastLinkEndSize, 32.75f);
  // The link grows from its start size to its end size over several frames, so the scale is
  // compared only after 2.2 s.
  Seconds(2.2f);
  EXPECT_NEAR(first->chainObjRenderer.linkScale.z, 32.75f, 0.01f);
  // Only the first player link stays visible, although the list holds more.
  EXPECT_FALSE(Match()->allPlayerLinks[1]->gameObject()->activeSelf());
  EXPECT_TRUE(Match()->allPlayerLinks[0]->gameObject()->activeSelf());
  PlayerPrefs::SetInt("upgrade1_level", 25);
  Match()->UpgradeChainVisuals();
  EXPECT_EQ(first->chainObjRenderer.linkModels, (std::vector<int>{13, 13}));
  EXPECT_FLOAT_EQ(Match()->lastLinkStartSize, 23.f);
  EXPECT_FLOAT_EQ(Match()->lastLinkEndSize, 68.f);
}

TEST_F(MatchSceneFixture, RefreshWithoutPurchaseAddsAgainOnlyWithTheNewSystemOff) {
  services->services().localRemoteConfig->Set("is_new_upgrade_system_active", "false");
  services->services().localRemoteConfig->Set("Chain_consecutive_pass_fail_on", "false");
  services->services().localRemoteConfig->Set("Chain_Upgrade_MultiplierNew", "25*6*3");
  LoadGame();
  TractionSystemController* p = Player();
  // Both baselines are taken after loading, when the level 1 amounts are already in. What the next
  // calls add is measured on top of them.
  const float r0 = Match()->mainChain()->tearResistance();
  const float t0 = p->vehicle()->maxEngineTorque;
  ASSERT_TRUE(p->isStartUpgrade);
  p->SetVehicleUpgrades();  // levels 1 and 1: the current levels' amounts once more
  // 25 is the first number of the multiplier string set above, the amount for chain level 1.
  EXPECT_FLOAT_EQ(Match()->mainChain()->tearResistance(), r0 + 25.f);
  EXPECT_FLOAT_EQ(p->vehicle()->maxEngineTorque, t0 + 5.f);
  // With the new system on, the same call adds nothing: the resistance stays at r0 + 25 and does
  // not go to r0 + 50.
  RemoteConfigManager::Instance->isNewUpgradeSystemActive = true;
  p->SetVehicleUpgrades();
  EXPECT_FLOAT_EQ(Match()->mainChain()->tearResistance(), r0 + 25.f);
  EXPECT_FLOAT_EQ(p->vehicle()->maxEngineTorque, t0 + 5.f);
  bool status = false;
  for (auto& c : services->services().DrainCalls())
    if (c.value("name", "") == "Player_Car_Status") {
      status = true;
      EXPECT_EQ(c["params"]["Car_Name"], "T100");
    }
  EXPECT_TRUE(status);
}

TEST_F(MatchSceneFixture, StreakBonusHasAFloor) {
  // Remote values and preferences all come before LoadGame, because the first resistance is worked
  // out during loading and checked right after it.
  services->services().localRemoteConfig->Set("Chain_consecutive_pass_fail_on", "true");
  services->services().localRemoteConfig->Set("Chain_consecutive_pass_fail_starting_level", "0");
  services->services().localRemoteConfig->Set("Chain_Upgrade_MultiplierNew", "25*6*3");
  services->services().localRemoteConfig->Set("min_chain_value_per_level", "6000");
  PlayerPrefs::SetInt("LevelCounter", 3);
  PlayerPrefs::SetInt("Chain_Bonus_Value", -3000);
  PlayerPrefs::SetInt("upgrade1_level", 1);
  LoadGame();
  // Base 10000 - 3000 + 25 for chain level 1: above the floor.
  EXPECT_FLOAT_EQ(Match()->mainChain()->tearResistance(), 7025.f);
  PlayerPrefs::SetInt("Chain_Bonus_Value", -9000);
  // Puts the car back to where it stood before its first upgrade pass, so the next call works the
  // resistance out anew. The sum would be 10000 - 9000 + 25 = 1025, below the floor, so 6000 is
  // used.
  Player()->isStartUpgrade = false;
  Player()->_lastChainUpgradeValue = 0;
  Player()->SetVehicleUpgrades();
  EXPECT_FLOAT_EQ(Match()->mainChain()->tearResistance(), 6000.f);
}

TEST_F(MatchSceneFixture, OneWreckingBallLossPerLevel) {
  LoadGame();
  GameManager::Instance->StartGame();
  Seconds(4.2f);  // past the 4 s countdown
  AnalyticsEvents();
  auto* wb = Match()->wreckingBallSystem->GetComponent<WreckingBallSystemController>();
  Match()->wreckingBallSystem->SetActive(true);
  CollidableObject* ball =
      wb->wreckingBalls[0]->transform()->GetChild(0)->GetChild(0)->gameObject()->GetComponent<CollidableObject>();
  // Two different victims are hit in turn, first the load and then the player's car. Either could
  // end the level, but only the first may count, or the loss would be reported twice.
  ball->CollidedObject = Match()->playerPulledRB->transform()->GetChild(0)->gameObject();
  wb->OnBallHit(ball);
  ball->CollidedObject = Player()->gameObject();
  wb->OnBallHit(ball);
  EXPECT_EQ(wb->failCount, 1);
  EXPECT_EQ(CountOf(AnalyticsEvents(), "Level_Failed"), 1);
  EXPECT_FALSE(GameManager::Instance->isPlaying);
}

// Both chains pull one body: the two loads ride it at a fixed distance and it weighs both loads;
// without the opponent only the player's load is left on it.
TEST_F(MatchSceneFixture, CoupledLoadsAreOneBody) {
  PlayerPrefs::SetInt("LevelCounter", 3);
  LoadGame();
  // Stops the test if the loads have separate bodies, since the checks below on mass and distance
  // assume a shared one.
  ASSERT_EQ(Match()->_playerPulledRB.get(), Match()->_AIPulledRB.get());
  engine::Rigidbody* body = Match()->_playerPulledRB.get();
  EXPECT_EQ(Match()->AIPulledRB->GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_FLOAT_EQ(body->mass(), 460.f + 475.f);  // the fourth entries of both remote mass lists
  auto gap = [&] {
    return Match()->playerPulledRB->transform()->position().z - Match()->AIPulledRB->transform()->position().z;
  };
  const float start = gap();
  GameManager::Instance->StartGame();
  TouchInput::SetPointer(true);
  // 4 s of countdown leave about 3 s of pulling.
  Seconds(7.f);
  // The load starts at z = 2. The distance is taken without its sign because either side may be
  // winning the pull.
  EXPECT_GT(std::fabs(LoadZ() - 2.f), 0.05f);  // the pair moved
  EXPECT_NEAR(gap(), start, 1e-3f);
  Match()->RemoveAIObjectsCompletely();
  // 460 + 475 = 935 before, so removing the opponent must take exactly its 475 off the shared
  // body.
  EXPECT_FLOAT_EQ(body->mass(), 460.f);
}

// The finish area starts the post-finish bonus: the opponent lets go, the meter slows the game,
// crossing the line no longer ends the level, and the car's bonus timer does once the meter closed.
TEST_F(MatchSceneFixture, FinishAreaRunsTheBonusStageUntilTheBonusTimer) {
  PlayerPrefs::SetInt("LevelCounter", 2);
  LoadGame();
  GameManager::Instance->StartGame();
  Seconds(4.2f);
  ASSERT_TRUE(Match()->CanStartBonusStage());
  // Calls the handler directly instead of driving there. The stage needs a running match, hence
  // the wait past the countdown and the check of CanStartBonusStage first.
  Match()->OnPlayerLoadInFinishArea();
  ASSERT_TRUE(Match()->isBonusStageStarted);
  EXPECT_FALSE(AI()->isControlsEnabled);
  EXPECT_GT(AI()->thisInputManager->brake, 0.f);
  EXPECT_TRUE(Player()->playerBonusController->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.2f);
  // Tearing is off on every player link during the stage, so a strong pull there cannot turn the
  // win into a loss.
  for (auto& l : Match()->allPlayerLinks) EXPECT_FALSE(l->rope()->tearingEnabled());
  // The load on the finish line during the bonus stage: the level goes on.
  auto* relay = Match()->playerPulledRB->transform()->GetChild(0)->gameObject()->GetComponent<CollidableObject>();
  relay->CollidedObject = Match()->finishObj.get();
  Match()->OnPassFinish(relay);
  EXPECT_TRUE(GameManager::Instance->isPlaying);
  // Nobody taps: the window closes on the real clock with the low verdict and the boost.
  Seconds(2.6f);
  // 2.6 s are 156 ticks. At a scale of 0.2 they would be only about 0.52 s of game time, so a
  // window timed on the scaled clock would stay open much longer.
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f);
  EXPECT_TRUE(Player()->isIntervalTimerEnabled);
  EXPECT_TRUE(Player()->isBonusModeEnabled);
  EXPECT_FALSE(Player()->playerBonusController->gameObject()->activeSelf());
  EXPECT_TRUE(GameManager::Instance->isPlaying);
  // Closing the meter does not end the level; the car's interval timer does, and it has 8 s to
  // bring the win.
  EXPECT_EQ(PlayUntilResult(8.f), 1);
  EXPECT_EQ(PrefKeys::LevelCounter.Get(), 3);
  // A late second completion changes nothing.
  Match()->LevelCompletedAfterBonus();
  EXPECT_EQ(PrefKeys::LevelCounter.Get(), 3);
}

TEST_F(MatchSceneFixture, CarWithoutMeterWinsAtTheLine) {
  PlayerPrefs::SetInt("LevelCounter", 2);
  LoadGame();
  GameManager::Instance->StartGame();
  Seconds(4.2f);
  std::vector<std::string> warnings;
  // The listener writes into the local vector by reference, so it has to be removed before the
  // test returns.
  const int id = engine::Debug::AddListener([&](engine::LogLevel, const std::string& m) { warnings.push_back(m); });
  Player()->playerBonusController = nullptr;
  Match()->OnPlayerLoadInFinishArea();
  engine::Debug::RemoveListener(id);
  EXPECT_FALSE(Match()->isBonusStageStarted);
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), "the player's car has no bonus tap controller"), 1);
  EXPECT_TRUE(AI()->isControlsEnabled);  // the match is still on until the line
  auto* relay = Match()->playerPulledRB->transform()->GetChild(0)->gameObject()->GetComponent<CollidableObject>();
  relay->CollidedObject = Match()->finishObj.get();
  // The same contact that is ignored during the bonus stage ends the level here, because the stage
  // never started.
  Match()->OnPassFinish(relay);
  EXPECT_FALSE(GameManager::Instance->isPlaying);  // won at once
  EXPECT_EQ(PrefKeys::LevelCounter.Get(), 3);
}

// Levels with endings of their own never start the bonus stage.
TEST_F(MatchSceneFixture, ChestAndToyCarLevelsSkipTheBonusStage) {
  // Each case needs its own level as well as its own remote switch.
  struct Case {
    const char* key;
    const char* value;
    int level;
  } cases[] = {{"Chest_Type", "1", 5}, {"RC_Car_Level_End_active", "true", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The test framework runs SetUp and TearDown once per test, not per case, so the loop does it
    // by hand to give each case a fresh scene, store and configuration. The first pass drops the
    // framework's set-up, and the framework's own TearDown ends the last one.
    TearDown();
    SetUp();
    services->services().localRemoteConfig->Set(c.key, c.value);
    PlayerPrefs::SetInt("LevelCounter", c.level);
    LoadGame();
    GameManager::Instance->StartGame();
    Seconds(4.2f);
    // The match is past its countdown, a moment at which an ordinary level allows the stage, so
    // the refusal comes from the kind of level and not from the timing.
    EXPECT_FALSE(Match()->CanStartBonusStage());
    Match()->OnPlayerLoadInFinishArea();
    EXPECT_FALSE(Match()->isBonusStageStarted);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f);
  }
}
