/*
 * Loads the game scene with chosen preferences and remote values, drives GameManager through
 * start, success and failure, and checks what it leaves behind. Inputs mostly go in before the
 * load, because level kind, design index, finish distance and difficulty are already settled when
 * it returns. Results are observed through fields, visible scene objects, stored preferences and
 * recorded service calls. Engine::Reset ends a load but keeps preferences and remote values, so a
 * looped case either builds on what the previous one stored or wipes the stores first. The level
 * counter is zero-based, while the chest, key, streak and shop settings count levels from one.
 */
#include <algorithm>

#include "FlowFixture.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "game/core/PrefKeys.h"
#include "game/levels/BossFightManager.h"
#include "game/match/TractionFightManager.h"
#include "game/modes/SpecialLevelController.h"
#include "game/ui/UIManager.h"

using namespace engine;

namespace {
class GameManagerTest : public FlowFixture {
 protected:
  // A stored level counter (zero-based) so that the first-run defaults do not apply.
  GameManager* LoadLevel(int activeLevel) {
    PrefKeys::LevelCounter.Set(activeLevel);
    return Load();
  }
  // Returns the names of the app events recorded since the last drain. Draining empties the log
  // for the other services too, so a test that needs several kinds of call has to drain once and
  // sort the entries itself.
  std::vector<std::string> AppEvents() {
    std::vector<std::string> out;
    for (auto& c : S().DrainCalls())
      if (c.value("service", "") == "appevent") out.push_back(c["name"].get<std::string>());
    return out;
  }
};
}  // namespace

// Scenario 1 leaves a new player with no gold and scenario 2 gives 100; the other first-launch
// results are the same for both.
TEST_F(GameManagerTest, FirstLaunchDefaults) {
  struct Case {
    const char* scenario;
    int gold;
  } cases[] = {{"1", 0}, {"2", 100}};
  for (auto c : cases) {
    // The previous load stored LevelCounter, and a stored counter keeps the first-run defaults
    // from applying. Without this wipe the second case would no longer be a first launch.
    PlayerPrefs::DeleteAll();
    S().localRemoteConfig->Clear();
    Remote("is_level_end_active", "true");
    Remote("is_level_end_tutorial_active", "true");
    Remote("level_end_tutorial_index", c.scenario);
    GameManager* gm = Load();
    ASSERT_NE(gm, nullptr);
    // Existence is checked apart from the value, since a 0 has to be really stored for the next
    // load to count as a later one.
    EXPECT_TRUE(PrefKeys::LevelCounter.Exists());
    EXPECT_EQ(PrefKeys::LevelCounter.Get(), 0);
    EXPECT_EQ(PrefKeys::GoldCounter.Get(), c.gold) << c.scenario;
    EXPECT_EQ(PrefKeys::Sound.Get(), 1);
    EXPECT_EQ(PrefKeys::Vibration.Get(), 1);
    EXPECT_EQ(PrefKeys::LastUnlockLevel.Get(), 1);
    EXPECT_EQ(gm->activeLevel, 0);
    EXPECT_EQ(gm->tmpActiveLevel, 0);
    EXPECT_TRUE(Visible("groundTextTutorials"));
    for (const char* menu : {"_moneyPanel", "dailyRewardObject", "upgradeUIObject", "garageButton", "mapButton",
                             "uiProgression", "uiEnvProgression", "challangesButton"})
      EXPECT_FALSE(Visible(menu)) << menu;
    EXPECT_EQ(gm->startButtonText->transform()->localPosition(), Vector3(0, -300, 0));
    // Anchor 8 pulled back by 15.08 along the world forward axis.
    GameObject* anchor8 = GameObject::Find("tractionCamTs[8]");
    // The expected z is -43.08; the small tolerance only absorbs float rounding.
    EXPECT_NEAR(anchor8->transform()->position().z, -12.f - 16.f - 15.08f, 1e-4);
    EXPECT_FALSE(Debug::IsEnabled());
    Engine::Reset();
  }
}

// The rule reacts to exact amounts: scenario 2 lifts 0 to 100 but leaves 50 alone, and scenario 1
// takes 100 down to 0 but leaves 150 alone.
TEST_F(GameManagerTest, LevelEndTutorialCoinRuleOnLaterLoads) {
  Remote("is_level_end_active", "true");
  Remote("is_level_end_tutorial_active", "true");
  struct Case {
    const char* scenario;
    int before, after;
  } cases[] = {{"2", 0, 100}, {"2", 50, 50}, {"1", 100, 0}, {"1", 150, 150}};
  for (auto c : cases) {
    Remote("level_end_tutorial_index", c.scenario);
    // Gold is set afresh for each case because the amount left by the previous one outlives
    // Engine::Reset.
    PrefKeys::GoldCounter.Set(c.before);
    LoadLevel(0);
    EXPECT_EQ(PrefKeys::GoldCounter.Get(), c.after) << c.scenario << " " << c.before;
    Engine::Reset();
  }
  // Not on level 0: untouched.
  Remote("level_end_tutorial_index", "2");
  // With scenario 2 and no gold, level 0 would pay 100, so the 0 expected below can only come from
  // the level check.
  PrefKeys::GoldCounter.Set(0);
  LoadLevel(3);
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 0);
}

TEST_F(GameManagerTest, DesignIndexDrawnPastTheDesignedLevels) {
  // Scene values: maxAddedLevelCounter 90, random design range [20, 90) (the nine places' cycle).
  bool sawBoss = false, sawNormal = false;
  // About one index in five of the range is a boss, so forty seeds give both kinds ample chance to
  // turn up. Seeding before the load makes each draw repeatable.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    Random::InitState(seed);
    GameManager* gm = LoadLevel(90);
    EXPECT_EQ(gm->activeLevel, 90);
    EXPECT_GE(gm->tmpActiveLevel, 20);
    EXPECT_LT(gm->tmpActiveLevel, 90);
    // Boss status follows the drawn design index, not the level reached: index 24 gives 25 % 5 ==
    // 0 and is a boss, index 25 gives 26 and is not. The real level, 90, would not be one.
    const bool boss = (gm->tmpActiveLevel + 1) % 5 == 0;
    EXPECT_EQ(gm->isBossLevel, boss) << gm->tmpActiveLevel;
    // Boss levels play the boss fight instead of the match.
    const bool fight = boss;
    EXPECT_EQ(Visible("bossManager"), fight);
    EXPECT_EQ(Visible("tractionRaceManager"), !fight);
    (boss ? sawBoss : sawNormal) = true;
    Engine::Reset();
  }
  // Guards the loop against passing with only one kind of level ever drawn, which would leave the
  // other half of the visibility checks untested.
  EXPECT_TRUE(sawBoss);
  EXPECT_TRUE(sawNormal);
  // Below the limit the design index is the level itself.
  EXPECT_EQ(LoadLevel(89)->tmpActiveLevel, 89);
}

// Every fifth level is a boss level (zero-based 4, 9, 14) unless runner mode, battle mode or
// another special level takes its place. Special level 3 is a boss on any counter, as its cases at
// 4 and 5 show.
TEST_F(GameManagerTest, BossLevels) {
  struct Case {
    int level;
    const char* setup;  // "", "runner", "battle", "special0", "special3"
    bool boss;
  } cases[] = {{4, "", true},         {9, "", true},         {14, "", true},        {5, "", false},
               {3, "", false},        {4, "runner", false},  {4, "battle", false},  {4, "special0", false},
               {5, "special3", true}, {4, "special3", true}, {9, "special2", false}};
  for (auto c : cases) {
    // Special and battle flags live in the preferences and runner mode in the remote
    // configuration, so both stores are wiped or one case's mode would decide the next.
    PlayerPrefs::DeleteAll();
    S().localRemoteConfig->Clear();
    std::string s = c.setup;
    if (s == "runner") Remote("is_Runner_Mode_Enabled", "true");
    if (s == "battle") PrefKeys::BattleEventMode.Set(1);
    // rfind with position 0 tests for the prefix. The last character gives the index, '3' - '0' =
    // 3, so this works for one-digit special levels only.
    if (s.rfind("special", 0) == 0) PrefKeys::Special(s.back() - '0').Set(1);
    GameManager* gm = LoadLevel(c.level);
    EXPECT_EQ(gm->isBossLevel, c.boss) << c.level << " " << s;
    // The stored flag and the method must agree, because one is set during the load and the other
    // is asked for again afterwards.
    EXPECT_EQ(gm->IsBossLevelTest(), c.boss) << c.level << " " << s;
    // The test follows at StartGameSystem: the matching manager is released.
    gm->StartGame();
    Seconds(4.5);  // 3, 2, 1 and the start word
    if (c.boss) {
      // ASSERT leaves the test here if there is no manager, before the lines below dereference it.
      ASSERT_TRUE(BossFightManager::Instance) << c.level << " " << s;
      EXPECT_TRUE(BossFightManager::Instance->isBossStarted);
      EXPECT_TRUE(Visible("bossLevelText")) << c.level << " " << s;
      EXPECT_TRUE(BossFightManager::Instance->activePlayer) << c.level << " " << s;
      EXPECT_TRUE(BossFightManager::Instance->activeAI) << c.level << " " << s;
    } else {
      ASSERT_TRUE(TractionFightManager::Instance) << c.level << " " << s;
      EXPECT_TRUE(TractionFightManager::Instance->isTractionStarted);
    }
    Engine::Reset();
  }
}

// A positive rate repeats from the start level: with start 6 and rate 5, level 16 is due because
// it lies 10, or two steps, past the start. Rate 0 means the start level alone, and -1 means every
// level from the start on.
TEST_F(GameManagerTest, PeriodicLevelTest) {
  struct Case {
    int rate;
    std::vector<int> due;
  } cases[] = {{5, {6, 11, 16, 21}}, {0, {6}}, {-1, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}}};
  for (auto& c : cases) {
    std::vector<int> got;
    for (int n = 1; n <= 21; ++n)
      if (GameManager::IsPeriodicLevel(n, 6, c.rate)) got.push_back(n);
    EXPECT_EQ(got, c.due) << c.rate;
  }
}

// The same periodic rule applied through remote values. Levels 5 and 4 lie before the start level
// 6, so no rate makes them chest levels. A chest level also hides the upgrade, garage and map
// menus.
TEST_F(GameManagerTest, ChestLevelSchedule) {
  Remote("Chest_Type", "1");
  Remote("Chest_Start_Level_v0.9", "6");
  struct Case {
    const char* rate;
    int level;  // one-based
    bool chest;
  } cases[] = {{"5", 6, true},   {"5", 11, true}, {"5", 12, false}, {"5", 5, false}, {"0", 6, true},
               {"0", 11, false}, {"-1", 7, true}, {"-1", 13, true}, {"-1", 4, false}};
  for (auto c : cases) {
    Remote("Chest_Level_Rate_v0.9", c.rate);
    // The schedule counts from one and the stored counter from zero, so level 6 is loaded as 5.
    GameManager* gm = LoadLevel(c.level - 1);
    EXPECT_EQ(gm->isChestLevel, c.chest) << c.rate << " " << c.level;
    if (c.chest) {
      EXPECT_FALSE(Visible("upgradeUIObject"));
      EXPECT_FALSE(Visible("garageButton"));
      EXPECT_FALSE(Visible("mapButton"));
    }
    Engine::Reset();
  }
}

TEST_F(GameManagerTest, ChestKeyOnListedLevelsOnlyUntilTaken) {
  Remote("Chest_Type", "2");
  Remote("ChestKey_Levels", "3*7*12");
  EXPECT_TRUE(LoadLevel(6)->spawnedKey);  // level 7
  Engine::Reset();
  EXPECT_FALSE(LoadLevel(7)->spawnedKey);  // level 8 is not listed
  Engine::Reset();
  // Key status is filed under the one-based level, hence 7 here for the level loaded as 6.
  PrefKeys::KeyStatus(7).Set(1);
  EXPECT_FALSE(LoadLevel(6)->spawnedKey);  // already collected
  Engine::Reset();
  // Battle mode skips the check.
  PrefKeys::BattleEventMode.Set(1);
  // Index 2 is level 3, which is on the list and whose key is not taken, so only battle mode can
  // hold the key back.
  EXPECT_FALSE(LoadLevel(2)->spawnedKey);
}

// Three equal results in a row complete a streak: fails add 1000 and passes subtract 500, and the
// counter returns to 0. An opposite result clears the running count, so "ffp" ends with no fails
// and one pass. Bonuses add up, which is why six fails give 2 * 1000.
TEST_F(GameManagerTest, StreakTable) {
  Remote("Chain_consecutive_pass_fail_on", "true");
  Remote("Chain_consecutive_pass_fail_index", "3");
  Remote("Chain_consecutive_pass_fail_effect", "500");
  Remote("Chain_consecutive_fail_effect_only", "1000");
  Remote("Chain_consecutive_pass_fail_starting_level", "6");
  struct Case {
    const char* results;  // f = fail, p = pass
    int bonus, fails, passes;
  } cases[] = {{"fff", 1000, 0, 0}, {"ffp", 0, 0, 1},       {"ppp", -500, 0, 0},
               {"ff", 0, 2, 0},     {"ffffff", 2000, 0, 0}, {"pf", 0, 1, 0}};
  for (auto c : cases) {
    PlayerPrefs::DeleteAll();
    // Each letter is a load of its own, so the streak can only carry over through the preferences,
    // which Engine::Reset leaves in place.
    for (const char* r = c.results; *r; ++r) {
      GameManager* gm = LoadLevel(6);  // level 7
      if (*r == 'p') {
        gm->FinishGame();
        PrefKeys::LevelCounter.Set(6);  // replay the same level number
      } else {
        // GameOver is ignored unless the level is being played, so a fail needs StartGame first.
        // FinishGame above works without it.
        gm->StartGame();
        gm->GameOver();
      }
      Engine::Reset();
    }
    EXPECT_EQ(PrefKeys::ChainBonusValue.Get(), c.bonus) << c.results;
    EXPECT_EQ(PrefKeys::FailCounter.Get(), c.fails) << c.results;
    EXPECT_EQ(PrefKeys::PassCounter.Get(), c.passes) << c.results;
  }
}

TEST_F(GameManagerTest, LevelsThatCountNoStreak) {
  Remote("Chain_consecutive_pass_fail_on", "true");
  // With a streak length of 1 a single counted fail would already write a bonus, so a missing key
  // proves that nothing was counted.
  Remote("Chain_consecutive_pass_fail_index", "1");
  Remote("Chain_consecutive_fail_effect_only", "1000");
  Remote("Chain_consecutive_pass_fail_starting_level", "6");
  // Indices 9 and 4 are boss levels, index 3 is level 4 and lies below the starting level 6, and
  // index 6 would count if it were not special.
  struct Case {
    int level;  // zero-based
    bool special;
  } cases[] = {{9, false}, {4, false}, {3, false}, {6, true}};
  for (auto c : cases) {
    PlayerPrefs::DeleteAll();
    if (c.special) PrefKeys::Special(0).Set(1);
    GameManager* gm = LoadLevel(c.level);
    gm->StartGame();
    gm->GameOver();
    EXPECT_FALSE(PrefKeys::ChainBonusValue.Exists()) << c.level;
    EXPECT_FALSE(PrefKeys::FailCounter.Exists()) << c.level;
    Engine::Reset();
  }
  // Streak mode off: nothing counts either.
  PlayerPrefs::DeleteAll();
  Remote("Chain_consecutive_pass_fail_on", "false");
  // Index 7 is level 8, past the starting level and not a boss, so the switch is the only thing
  // that stops the count.
  GameManager* gm = LoadLevel(7);
  gm->StartGame();
  gm->GameOver();
  EXPECT_FALSE(PrefKeys::FailCounter.Exists());
}

// The entry is the one-based level divided by 10: levels 1 to 9 read entry 0, 10 to 19 entry 1, 20
// to 29 entry 2. Level 45 would need entry 4 of a three-entry list and gets entry 0 instead.
TEST_F(GameManagerTest, AIDifficultyFallsBackToEntryZero) {
  Remote("AI_Difficulty_Values", "3*5*7");
  struct Case {
    int level;  // one-based
    int want;
  } cases[] = {{1, 3}, {9, 3}, {10, 5}, {19, 5}, {20, 7}, {29, 7}, {30, 3}, {45, 3}};
  for (auto c : cases) {
    LoadLevel(c.level - 1);
    EXPECT_EQ(PrefKeys::AIDifLevel.Get(), c.want) << c.level;
    Engine::Reset();
  }
  // A malformed entry gives 0 with a warning, never a crash.
  Remote("AI_Difficulty_Values", "x*5");
  // Level 1 reads entry 0, which is also the fallback entry, so there is no other number to turn
  // to.
  LoadLevel(0);
  EXPECT_EQ(PrefKeys::AIDifLevel.Get(), 0);
}

TEST_F(GameManagerTest, BossDifficultyFromRemote) {
  Remote("AI_Level_Boss", "1.75");
  LoadLevel(2);
  EXPECT_FLOAT_EQ(PrefKeys::AIDifLevelBoss.Get(), 1.75f);
  Engine::Reset();
  // The value stored by the first load survives the reset, so text that is no number has to leave
  // 1.75 standing.
  Remote("AI_Level_Boss", "strong");
  LoadLevel(2);
  EXPECT_FLOAT_EQ(PrefKeys::AIDifLevelBoss.Get(), 1.75f);  // unchanged
}

// The entry is (design index + 1) / 5 in whole numbers, so index 1 reads entry 0 and index 4 reads
// entry 1. The value read is then held between the anchors, turning 100 into 60 and 5 into 22.
TEST_F(GameManagerTest, FinishDistanceClampedAndFallsBackToEntrySix) {
  // Anchors of the scene: min z 22, max z 60. Level 1 (not 0) reads entry 0: the first level moves
  // the match's finish to its own tutorial spot.
  struct Case {
    const char* list;
    int level;  // zero-based
    float z;
  } cases[] = {{"30*40*50*55*57*58*45", 1, 30.f},   // entry 0
               {"30*40*50*55*57*58*45", 4, 40.f},   // (4+1)/5 = 1
               {"100*40", 1, 60.f},                 // clamped to the maximum
               {"5*40", 1, 22.f},                   // clamped to the minimum
               {"30*40*50*55*57*58*45", 60, 45.f},  // past the end: entry 6 (tmp index drawn < 60 -> i < 12)
               {"30*40*x", 14, 40.f},               // not a number: the last usable entry before it
               {"30*40", 59, 40.f}};                // short list past the end: last usable entry
  for (auto c : cases) {
    Remote("Finish_Distance_Values", c.list);
    GameManager* gm = LoadLevel(c.level);
    if (c.level >= 60) {
      // The long list has entries 0 to 6, so a lower quotient would read a listed entry and miss
      // the fallback. Design index 34 is the smallest that passes, with 35 / 5 = 7.
      ASSERT_GE((gm->tmpActiveLevel + 1) / 5, 7) << "draw too low for this case";
    }
    EXPECT_FLOAT_EQ(gm->tractionFinishLine->transform()->position().z, c.z) << c.list << " " << c.level;
    Engine::Reset();
  }
}

// The boss line has its own upper limit: 500 comes out as 80, beyond the 60 allowed for the match,
// while 45 is taken as it is.
TEST_F(GameManagerTest, BossFinishDistanceOnFifthLevel) {
  Remote("v0.6_Boss_Finish_Distance", "500");
  GameManager* gm = LoadLevel(4);
  EXPECT_FLOAT_EQ(gm->bossFinishLine->transform()->position().z, 80.f);
  Engine::Reset();
  Remote("v0.6_Boss_Finish_Distance", "45");
  gm = LoadLevel(4);
  EXPECT_FLOAT_EQ(gm->bossFinishLine->transform()->position().z, 45.f);
}

TEST_F(GameManagerTest, SuccessWithChestAvailableOpensChestPanel) {
  PrefKeys::IsChestAvailable.Set(1);
  GameManager* gm = LoadLevel(3);
  gm->StartGame();
  gm->FinishGame();
  // The flag is used up as soon as the level is finished, before the panel appears, so one
  // available chest opens the panel once.
  EXPECT_EQ(PrefKeys::IsChestAvailable.Get(), 0);
  // The two waits bracket the delay: the panel is still hidden at 0.7 seconds and shown by 0.8.
  Seconds(0.7);
  EXPECT_FALSE(Visible("chestLevelPanel"));
  Seconds(0.1);
  EXPECT_TRUE(Visible("chestLevelPanel"));
  // By now 3.8 seconds have passed, well beyond the 2.1 after which an ordinary success shows its
  // panel.
  Seconds(3);
  EXPECT_FALSE(Visible("panelSuccess"));  // no success panel
  EXPECT_EQ(PrefKeys::LevelCounter.Get(), 4);
}

TEST_F(GameManagerTest, SuccessAdvancesCounterOnceAndShowsPanel) {
  GameManager* gm = LoadLevel(7);
  // Set after the load, so that the zeros expected below must come from starting or finishing the
  // level.
  for (int i = 0; i < 3; ++i) PrefKeys::FreeUpgradeWReward(i).Set(1);
  gm->StartGame();
  gm->FinishGame();
  // A repeated finish must change nothing: the counter goes from 7 to 8 only, and a single
  // completion is reported.
  gm->FinishGame();
  EXPECT_EQ(PrefKeys::LevelCounter.Get(), 8);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PrefKeys::FreeUpgradeWReward(i).Get(), 0);
  Seconds(2.1);
  EXPECT_TRUE(Visible("panelSuccess"));
  EXPECT_EQ(GameManager::isPlayerWon, 1);
  int completed = 0;
  for (auto& c : S().DrainCalls())
    if (c.value("call", "") == "LevelCompleted") {
      ++completed;
      // The level is reported one-based, so index 7 goes out as 8.
      EXPECT_EQ(c["level"], 8);
    }
  EXPECT_EQ(completed, 1);
}

// A special level is played beside the normal sequence, so finishing it leaves the counter at 7.
TEST_F(GameManagerTest, SpecialLevelDoesNotAdvanceCounter) {
  PrefKeys::Special(2).Set(1);
  GameManager* gm = LoadLevel(7);
  EXPECT_TRUE(GameManager::IsSpecialActive());
  gm->StartGame();
  gm->FinishGame();
  EXPECT_EQ(PrefKeys::LevelCounter.Get(), 7);
}

TEST_F(GameManagerTest, GameOverOnlyWhilePlaying) {
  GameManager* gm = LoadLevel(7);
  gm->GameOver();  // not started
  // Longer than the 3.1 seconds a real failure needs to show its panel, so its absence means the
  // call was ignored and not merely delayed.
  Seconds(3.5);
  EXPECT_FALSE(Visible("panelFail"));
  gm->StartGame();
  gm->GameOver();
  // The first call has already cleared isPlaying, so this one must not report a second failure.
  gm->GameOver();
  EXPECT_FALSE(gm->isPlaying);
  Seconds(3.1);
  EXPECT_TRUE(Visible("panelFail"));
  EXPECT_EQ(GameManager::isPlayerWon, -1);
  int failed = 0;
  for (auto& c : S().DrainCalls())
    if (c.value("call", "") == "LevelFailed") ++failed;
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(PrefKeys::LevelCounter.Get(), 7);
  // A skip-level success after the failure still advances the counter, without the panel.
  gm->FinishGame();
  EXPECT_EQ(PrefKeys::LevelCounter.Get(), 8);
}

TEST_F(GameManagerTest, PlayTimeMilestonesSentOnce) {
  // The play clock is set before the load and carries on through it, so the five-minute mark is
  // crossed half a second into the level.
  GameScene::PlayClock()->gameTimer = 299.5f;
  LoadLevel(3);
  // Drops whatever the load itself recorded, leaving only events sent while time runs.
  S().DrainCalls();
  Seconds(13.0);  // the clock stays at 300 for a whole second of frames, then 301 ...
  EXPECT_EQ(AppEvents(), (std::vector<std::string>{"5 Minutes Spent in Game"}));
  GameScene::PlayClock()->gameTimer = 599.9f;
  Seconds(1.0);
  // The earlier check drained the log, so a second five-minute event would show up here beside the
  // new one.
  EXPECT_EQ(AppEvents(), (std::vector<std::string>{"10 Minutes Spent in Game"}));
  // The level timer counts the 13 + 1 seconds run here plus one frame. It ignores the jumps made
  // in the play clock and runs although StartGame was not called.
  EXPECT_NEAR(GameManager::LevelPlayTimer, 14.0f + 1.f / 60.f, 0.05f);
}

// Events are due at 5, 10, 15 and 20, then every ten levels to 100, then at 120 and 150. Past the
// designed levels the name still carries the level reached, not the design index drawn for it.
TEST_F(GameManagerTest, CompletionAppEvents) {
  for (int level : {1, 4, 5, 6, 25, 30, 45, 100, 110, 120, 150, 151}) {
    GameManager* gm = LoadLevel(level - 1);
    S().DrainCalls();
    gm->FinishGame();
    std::vector<std::string> want;
    for (int l : {5, 10, 15, 20, 30, 40, 50, 60, 70, 80, 90, 100, 120, 150})
      if (l == level) want.push_back("Level " + std::to_string(level) + " Completed");
    EXPECT_EQ(AppEvents(), want) << level;
    Engine::Reset();
  }
}

TEST_F(GameManagerTest, AttributionAtLevelStarts) {
  for (int level : {9, 10, 20, 25, 50, 60}) {
    GameManager* gm = LoadLevel(level);
    // Emptied after the load, so only calls made by StartGame are counted.
    S().DrainCalls();
    gm->StartGame();
    int tracked = 0;
    for (auto& c : S().DrainCalls())
      if (c.value("service", "") == "attribution") ++tracked;
    // One call is due at stored levels 10, 20 and 50; 60 is a multiple of ten but lies past the
    // limit. The conditional applies to the whole && expression.
    EXPECT_EQ(tracked, level % 10 == 0 && level <= 50 ? 1 : 0) << level;
    EXPECT_EQ(PrefKeys::CollectedBonusGold.Get(), 0);
    Engine::Reset();
  }
}

// Landings fall on levels 4, 9, 14 and so on, counted from one.
TEST_F(GameManagerTest, ShopLandingOncePerLevel) {
  Remote("shop_landing_active", "true");
  Remote("shop_landing_start_level", "4");
  Remote("shop_landing_start_rate", "5");
  PrefKeys::LoadingPanel.Set(1);
  GameManager* gm = LoadLevel(8);  // level 9 is due
  EXPECT_TRUE(gm->_isShopLanded);
  EXPECT_TRUE(Visible("garageSystemObjects"));
  // The mark is filed under the zero-based level, unlike the key status, and it is what stops a
  // second landing on the next load.
  EXPECT_EQ(PrefKeys::ShopLanded(8).Get(), 1);
  Engine::Reset();
  EXPECT_FALSE(LoadLevel(8)->_isShopLanded);  // already landed at this level
  Engine::Reset();
  EXPECT_FALSE(LoadLevel(9)->_isShopLanded);  // level 10 not due
}

TEST_F(GameManagerTest, AutomaticNextLevelClosesMenus) {
  Remote("level_end_next_level", "true");
  PrefKeys::AutoLevel.Set(1);
  LoadLevel(5);
  for (const char* menu : {"dailyRewardObject", "upgradeUIObject", "garageButton", "mapButton", "challangesButton",
                           "_valentinesDayButtonObject", "_moneyPanel", "_moneyPanelInUpgradeScreen"})
    EXPECT_FALSE(Visible(menu)) << menu;
  GameManager::Instance->StartGame();
  EXPECT_EQ(PrefKeys::AutoLevel.Get(), 1);
}

TEST_F(GameManagerTest, StartReleasesMatchAfterCountdown) {
  GameManager* gm = LoadLevel(2);
  int started = 0;
  // OnStart is static and the handler refers to a local variable, so it has to be removed under
  // the same owner before the test returns.
  GameManager::OnStart.Add(this, [&] { ++started; });
  gm->StartGame();
  EXPECT_TRUE(gm->isPlaying);
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(TractionFightManager::Instance->isTractionStarted);
  Seconds(3.1);
  // OnStart fires at once, but the match waits for three seconds of countdown and then the start
  // word, so it is released between 3.1 and 4.1 seconds.
  EXPECT_FALSE(TractionFightManager::Instance->isTractionStarted);  // the start word is still shown
  Seconds(1.0);
  EXPECT_TRUE(TractionFightManager::Instance->isTractionStarted);
  GameManager::OnStart.Remove(this);
  // The state report names the level and what is visible.
  nlohmann::json st = GameStateReport();
  EXPECT_EQ(st["scene"], 1);
  EXPECT_EQ(st["activeLevel"], 2);
  EXPECT_EQ(st["isPlaying"], true);
  EXPECT_EQ(st["isPlayerWon"], 0);
  EXPECT_EQ(st["timeScale"], 1.0);
  auto visible = st["visible"].get<std::vector<std::string>>();
  EXPECT_NE(std::find(visible.begin(), visible.end(), "panelGame"), visible.end());
}

TEST_F(GameManagerTest, StartupSceneLoadsGameScene) {
  GameScene::Register();
  // The scenes have to be registered before one can be loaded. The startup scene then moves on to
  // build index 1 by itself within two frames.
  SceneManager::LoadSceneNow(GameScene::kStartupScene);
  Frames(2);
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  ASSERT_TRUE(GameManager::Instance);
}

TEST_F(GameManagerTest, ForceShopAndSmallOperations) {
  GameManager* gm = LoadLevel(3);
  gm->ForceShop();  // "Shop_Land" is 0: nothing
  EXPECT_FALSE(Visible("garageSystemObjects"));
  PrefKeys::ShopLand.Set(1);
  // The request works once: opening the shop sets the preference back to 0, so a later call does
  // nothing until it is set again.
  gm->ForceShop();
  EXPECT_TRUE(Visible("garageSystemObjects"));
  EXPECT_TRUE(Visible("newGarageSystem"));
  EXPECT_FLOAT_EQ(gm->_legendShopContent->transform()->localPosition().x, -250.f);
  EXPECT_EQ(PrefKeys::ShopLand.Get(), 0);
  gm->RateThisApp();
  EXPECT_EQ(PrefKeys::IsRateShow.Get(), 1);
  gm->SetCustomGold();
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), gm->customGold);
  gm->HideStartButtonText();
  EXPECT_FALSE(Visible("startButtonText"));
  gm->SetSwipeInput(true);
  EXPECT_TRUE(Visible("_swipeManagerObject"));
}
