/*
 * Checks how a level number leads to an environment, a road, fog and an obstacle layout, and what
 * the progress displays make of it. The first tests pass plain inputs to static rule functions.
 * The scene tests at the end store a level and sometimes remote values, load the game and look at
 * ThemeController and the objects it switched on. The stored level counter is zero-based, so 8
 * means level 9, while unlock and obstacle lists hold levels counted from 1.
 */
#include <gtest/gtest.h>

#include "../flow/FlowFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/core/PrefKeys.h"
#include "game/economy/ThemeController.h"
#include "game/economy/ThemeRules.h"
#include "game/economy/maps/MapCommand.h"
#include "game/ui/ProgressionMapSystem.h"
#include "game/ui/UIMapProgression.h"
#include "game/ui/UIMapProgressionV2.h"

using engine::GameObject;

// ---- the cycle ----

TEST(ThemeRules, CityDesertBridgeCycleOfThirtyLevels) {
  // The thresholds are 10 levels apart, so the last place, opened at 21, runs to level 30 and the
  // cycle is 30 long.
  const std::vector<int> u = ThemeRules::IntList("1*11*21");
  ASSERT_EQ(ThemeRules::CycleLength(u), 30);
  const std::vector<int> order = ThemeRules::CycleOrder("City-Desert-Bridge");
  ASSERT_EQ(order, (std::vector<int>{0, 1, 2}));
  for (int level = 1; level <= 31; ++level) {
    const int expected = level <= 10 ? 0 : level <= 20 ? 1 : level <= 30 ? 2 : 0;
    // The rule takes the zero-based level, hence level - 1. Level 31 is included to show the wrap
    // back to the first place.
    EXPECT_EQ(ThemeRules::ThemePosition(level - 1, u, 3), expected) << "level " << level;
  }
}

TEST(ThemeRules, OddListsStayInsideTheCycle) {
  // A name outside the nine shows City at its place.
  EXPECT_EQ(ThemeRules::CycleOrder("City-Moon-Bridge"), (std::vector<int>{0, 0, 2}));
  // More thresholds than environments: the last one stays on.
  EXPECT_EQ(ThemeRules::ThemePosition(45, ThemeRules::IntList("1*11*21*31*41"), 2), 1);
  // Fewer than two unlock levels, or a cycle of no length: everything is the first place.
  EXPECT_EQ(ThemeRules::ThemePosition(25, ThemeRules::IntList("1"), 9), 0);
  // Equal thresholds leave a step of 0 and so no length to wrap by; the answer must still be place
  // 0.
  EXPECT_EQ(ThemeRules::ThemePosition(25, ThemeRules::IntList("1*1"), 9), 0);
  // Pieces that aren't numbers are dropped instead of read as 0, so the entries behind them move
  // up: 7 goes from index 2 to 1.
  EXPECT_EQ(ThemeRules::IntList("3*x*7*"), (std::vector<int>{3, 7}));
}

TEST(ThemeRules, MudRoadOnlyOnEveryThirdLevelOffAndroid) {
  // This input meets all the conditions. The copies below change one field each, so a refusal can
  // be put down to that field.
  ThemeRules::MudInput in;
  in.isMudRoad = true;
  // Zero-based 2 is level 3, a multiple of three; the 3 used further down is level 4.
  in.zeroBasedLevel = 2;
  EXPECT_TRUE(ThemeRules::MudRoadShown(in));
  ThemeRules::MudInput android = in;
  android.android = true;
  EXPECT_FALSE(ThemeRules::MudRoadShown(android));
  ThemeRules::MudInput boss = in;
  boss.bossLevel = true;
  EXPECT_FALSE(ThemeRules::MudRoadShown(boss));
  ThemeRules::MudInput newer = in;
  newer.newEnvironments = true;
  EXPECT_FALSE(ThemeRules::MudRoadShown(newer));
  ThemeRules::MudInput second = in;
  second.zeroBasedLevel = 3;
  EXPECT_FALSE(ThemeRules::MudRoadShown(second));
  EXPECT_EQ(ThemeRules::RoadIndexOfPosition(1), 0);
  EXPECT_EQ(ThemeRules::RoadIndexOfPosition(4), 2);
  // -1 means that this place has no road of its own in the list.
  EXPECT_EQ(ThemeRules::RoadIndexOfPosition(2), -1);
}

TEST(ThemeRules, FogTable) {
  using K = ThemeRules::FogKind;
  EXPECT_EQ(ThemeRules::FogFor(0, true).kind, K::ExponentialSquared);
  EXPECT_FLOAT_EQ(ThemeRules::FogFor(1, true).density, 0.003f);
  EXPECT_FLOAT_EQ(ThemeRules::FogFor(2, true).end, 930.f);
  EXPECT_EQ(ThemeRules::FogFor(3, true).kind, K::None);
  // The second argument decides here: place 3 has no fog with true and linear fog with false.
  EXPECT_EQ(ThemeRules::FogFor(3, false).kind, K::Linear);
  EXPECT_EQ(ThemeRules::FogFor(3, false).colorIndex, 0);
  EXPECT_EQ(ThemeRules::FogFor(6, false).kind, K::None);
}

// ---- obstacle layouts ----

TEST(ThemeRules, ListedLevelTakesTheNextLayoutAndKeepsItOnReplay) {
  ThemeRules::ObstacleInput in;
  in.levelCounter = 8;  // level 9
  in.layoutCount = 3;
  in.listedLevels = {9, 19};
  in.mapCounter = 1;
  in.lastObstacleLevel = 4;
  // On a first visit the map counter picks the layout, here 1, and then goes up to 2, while level
  // 9 is remembered as the last obstacle level.
  const auto first = ThemeRules::ChooseLayout(in);
  EXPECT_EQ(first.layout, 1);
  ASSERT_TRUE(first.storeCounters);
  EXPECT_EQ(first.lastObstacleLevel, 9);
  EXPECT_EQ(first.mapCounter, 2);
  // The same level again: the layout it had, the counter untouched.
  in.mapCounter = first.mapCounter;
  in.lastObstacleLevel = first.lastObstacleLevel;
  // The remembered level equals the current one, so the layout is the counter less one: 2 - 1 = 1.
  const auto replay = ThemeRules::ChooseLayout(in);
  EXPECT_EQ(replay.layout, 1);
  EXPECT_FALSE(replay.storeCounters);
  // Counter past the layouts: none on a first visit, the last one on a replay.
  in.mapCounter = 3;
  // Still a replay of level 9, so 3 - 1 = 2 gives the last of the three layouts.
  EXPECT_EQ(ThemeRules::ChooseLayout(in).layout, 2);
  // With another level remembered this is a first visit again, and counter 3 points past layouts 0
  // to 2.
  in.lastObstacleLevel = 1;
  EXPECT_EQ(ThemeRules::ChooseLayout(in).layout, -1);
}

TEST(ThemeRules, NoLayoutOnUnlistedLevelsMultiplesOfFiveOrWithoutLayouts) {
  struct Case {
    int counter, layouts;
    std::vector<int> listed;
  };
  // In order: level 8 isn't listed, level 10 is listed but a multiple of five, level 50 is a
  // multiple of five in the later range, and level 9 is listed but has no layouts.
  for (const Case& c : {Case{7, 3, {9}}, Case{9, 3, {10}}, Case{49, 3, {}}, Case{8, 0, {9}}}) {
    ThemeRules::ObstacleInput in;
    in.levelCounter = c.counter;
    in.layoutCount = c.layouts;
    in.listedLevels = c.listed;
    in.roll = 99;
    EXPECT_EQ(ThemeRules::ChooseLayout(in).layout, -1) << "level " << c.counter + 1;
  }
}

TEST(ThemeRules, FromLevel46AboutOneLevelInFiveHasNoObstacles) {
  engine::Random::InitState(46);
  int none = 0, levels = 0;
  // Covers levels 46 to 2045. Without the 400 multiples of five, 1600 levels are counted.
  for (int counter = 45; counter < 2045; ++counter) {
    ThemeRules::ObstacleInput in;
    in.levelCounter = counter;
    in.layoutCount = 3;
    // Multiples of five have no obstacles by rule; counting them would push the share well above
    // one in five.
    if ((counter + 1) % 5 == 0) continue;
    in.roll = engine::Random::Range(0, 100);
    in.randomLayout = engine::Random::Range(0, 3);
    const auto c = ThemeRules::ChooseLayout(in);
    // Layouts chosen at random must leave the stored counters for listed levels alone.
    EXPECT_FALSE(c.storeCounters);
    ++levels;
    if (c.layout < 0) ++none;
  }
  const double share = static_cast<double>(none) / levels;
  // One in five of 1600 is 320; the bounds allow more than 256 and fewer than 384. The fixed seed
  // keeps the result from changing between runs.
  EXPECT_GT(share, 0.16);
  EXPECT_LT(share, 0.24);
}

// ---- the displays' rules ----

TEST(ProgressionRules, LevelSevenShowsBoxesSixToTen) {
  // Answers whether a progress car is still locked; here all of them are, so one can be offered as
  // the prize.
  auto lockedAll = [](int) { return true; };
  // Counter 6 is level 7. In rows of five it falls in 6 to 10, with one box done, so the current
  // box is 1 and the fill 1 / 5 = 0.2.
  const auto row = UIMapProgression::RowFor(6, 5, 5, {0, 1, 2}, lockedAll);
  EXPECT_EQ(row.levels, (std::vector<int>{6, 7, 8, 9, 10}));
  EXPECT_EQ(row.types[0], ProgressionBoxType::LevelCompleted);
  EXPECT_EQ(row.types[1], ProgressionBoxType::LevelNotCompleted);
  EXPECT_EQ(row.types[4], ProgressionBoxType::BossLevel);
  EXPECT_EQ(row.current, 1);
  EXPECT_FLOAT_EQ(row.fill, 0.2f);
  EXPECT_EQ(row.prizeCar, 1);  // from item 7 div 5 on
  // Level 10 (the boss level): boxes 6-10 with four done.
  const auto boss = UIMapProgression::RowFor(9, 5, 5, {0, 1, 2}, lockedAll);
  EXPECT_EQ(boss.levels.front(), 6);
  EXPECT_EQ(boss.current, 4);
  // Every progress car owned: the coin prize.
  EXPECT_EQ(UIMapProgression::RowFor(6, 5, 5, {0, 1, 2}, [](int) { return false; }).prizeCar, -1);
}

TEST(ProgressionRules, EnvironmentBarSticks) {
  const std::vector<int> u = ThemeRules::IntList("1*11*21*31*41*51*61*71*81");
  const auto bar = UIMapProgressionV2::BarFor(6, u);  // level 7
  EXPECT_EQ(bar.mapStep, 10);
  EXPECT_EQ(bar.stepIndex, 0);
  // Counter 6 is six levels into the first place, which starts at counter 0.
  EXPECT_EQ(bar.stick, 6);
  EXPECT_EQ(bar.nextIndex, 1);
  const auto last = UIMapProgressionV2::BarFor(89, u);  // level 90: the last place, then the first
  EXPECT_EQ(last.stepIndex, 8);
  // The last place starts at level 81, counter 80, so 89 - 80 = 9.
  EXPECT_EQ(last.stick, 9);
  EXPECT_EQ(last.nextIndex, 0);
}

// ---- the real scene ----

class ThemeSceneTest : public FlowFixture {};

TEST_F(ThemeSceneTest, EachPlaceOfTheCycleShowsItsEnvironment) {
  Remote("Environment_Sort_v4.0", "City-Desert-Bridge");
  Remote("Progression_Unlock_Levels_v1.1", "1*11*21");
  // One level from the middle of each place, then counter 30, which is level 31 and back at the
  // first place.
  for (auto [counter, fixed, name] : {std::tuple{3, 0, "City"}, std::tuple{13, 1, "Desert"},
                                      std::tuple{23, 2, "Bridge"}, std::tuple{30, 0, "City"}}) {
    // Stored before Load, since the theme is chosen from it while the scene loads.
    PrefKeys::LevelCounter.Set(counter);
    Load();
    ThemeController* theme = ThemeController::Instance.get();
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->ActiveFixedIndex(), fixed) << counter;
    EXPECT_STREQ(GameManager::MapTypeName(GameManager::currentMapType), name);
    int shown = 0;
    // Counts the active themes, so one left on from another place would be noticed too.
    for (auto& t : theme->gameThemes) shown += t && t->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(theme->spawnedGirl && theme->spawnedGirl->activeInHierarchy());
  }
}

TEST_F(ThemeSceneTest, ListedLevelPlacesItsLayoutAndReplaysIt) {
  // Level 9 is listed by default; City's first layout puts the hump (id 0) at depth 16.
  PrefKeys::LevelCounter.Set(8);
  Load();
  // Looks the theme up anew on each call, because the second Load replaces the scene and its
  // objects.
  auto placed = [] {
    GameObject* env = ThemeController::Instance->ActiveThemeObject();
    return env->GetComponent<MapCommand>()->placedLayoutName;
  };
  EXPECT_EQ(placed(), "City_Obstacles_1");
  GameObject* hump = ThemeController::Instance->levelObstacles[0].get();
  ASSERT_TRUE(hump->activeInHierarchy());
  EXPECT_FLOAT_EQ(hump->transform()->position().z, 16.f);
  EXPECT_EQ(PrefKeys::ObstacleCounter("City").Get(), 1);
  EXPECT_EQ(PrefKeys::LastObstacleLevel.Get(), 9);
  const std::vector<std::string> calls = Calls("analytics");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Event:City_Obstacles_1"), calls.end());
  // Loading the same level again is a replay: the same layout comes back and the counter stays at
  // 1.
  Load();
  EXPECT_EQ(placed(), "City_Obstacles_1");
  EXPECT_EQ(PrefKeys::ObstacleCounter("City").Get(), 1);
}

TEST_F(ThemeSceneTest, HoleRoadOpensItsPitsAndMovesTheFinish) {
  // Level 18 is a hole-road level and the default cycle's second place (Desert, road 0).
  PrefKeys::LevelCounter.Set(17);
  Load();
  Frames(30);
  ThemeController* theme = ThemeController::Instance.get();
  EXPECT_TRUE(theme->holeRoadShown);
  // Only road 0 swaps its flat version for the one with holes; road 1 stays flat.
  EXPECT_FALSE(theme->oldFlatRoad[0]->activeSelf());
  EXPECT_TRUE(theme->newHoleRoad[0]->activeSelf());
  EXPECT_TRUE(theme->oldFlatRoad[1]->activeSelf());
  EXPECT_NEAR(theme->finishObject->transform()->localPosition().z, ThemeController::kLongRoadFinishZ, 1e-3);
}

TEST_F(ThemeSceneTest, SecondCustomLevelStartsTheCountAfresh) {
  PrefKeys::LevelCounter.Set(3);
  Load();
  ThemeController* theme = ThemeController::Instance.get();
  theme->SetCustomLevel(15);
  EXPECT_EQ(theme->ActiveFixedIndex(), 1);  // Desert
  // Asking for the same level twice must give the same place, and level 2 afterwards must lead
  // back to City, so nothing adds up between calls.
  theme->SetCustomLevel(15);
  EXPECT_EQ(theme->ActiveFixedIndex(), 1);
  theme->SetCustomLevel(2);
  EXPECT_EQ(theme->ActiveFixedIndex(), 0);
}

TEST_F(ThemeSceneTest, ATileUnlocksOnceAndOnlyOnItsOpeningLevel) {
  Remote("Progression_Map_Type", "1");
  PrefKeys::LevelCounter.Set(10);  // level 11 opens the second place
  Load();
  auto* map = GameObject::Find("mapProgression")->GetComponent<ProgressionMapSystem>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->animatedTile, 1);
  // The stored value is the zero-based counter, 10 for level 11.
  EXPECT_EQ(PrefKeys::LastUnlockLevel.Get(), 10);
  // The unlock is already stored for this level, so the second load must not animate the tile
  // again.
  Load();
  // The scene was loaded again, so the map has to be looked up anew.
  map = GameObject::Find("mapProgression")->GetComponent<ProgressionMapSystem>();
  EXPECT_EQ(map->animatedTile, -1);
  // A level that opens nothing animates nothing and leaves the stored level alone.
  PrefKeys::LevelCounter.Set(13);
  Load();
  map = GameObject::Find("mapProgression")->GetComponent<ProgressionMapSystem>();
  EXPECT_EQ(map->animatedTile, -1);
  EXPECT_EQ(PrefKeys::LastUnlockLevel.Get(), 10);
}
