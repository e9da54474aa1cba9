/*
 * Checks how RemoteConfigManager merges remote values over its scene values, and what it decides
 * from the result: car scroll mode, runner mode, rope backend and quality level. Most tests store
 * remote values and preferences first and then call Make, since the manager reads both while
 * waking. A missing or malformed remote value leaves the scene value in place. The last tests
 * cover the star-separated list helpers and check that the scene's own lists suit them.
 */
#include <cmath>

#include "FlowFixture.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "game/core/PrefKeys.h"

using namespace engine;

namespace {
class RemoteConfigTest : public FlowFixture {
 protected:
  // A manager with the scene values, woken against the current remote configuration.
  RemoteConfigManager* Make(std::function<void(RemoteConfigManager*)> wire = {}) {
    // Holding the build open lets the scene values and the wire callback take effect before the
    // manager wakes. wire runs last, so it can override scene values and install hooks that the
    // waking code will call.
    World::BeginBuild();
    auto* rc = GameObject::Create("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
    rc->ApplySceneValues(RemoteConfigManager::SceneDefaults());
    if (wire) wire(rc);
    World::EndBuild();
    return rc;
  }
  static nlohmann::json Defaults() {
    // Works on a copy. The "#" entry is not a field, so it must not take part in the comparison
    // with FieldValues.
    nlohmann::json d = RemoteConfigManager::SceneDefaults();
    d.erase("#");
    return d;
  }
};
}  // namespace

TEST_F(RemoteConfigTest, EmptyRemoteKeepsEverySceneValue) {
  auto* rc = Make();
  // Without a lower bound an empty set of defaults would make the loop below pass without
  // comparing anything.
  ASSERT_GT(Defaults().size(), 150u);
  nlohmann::json values = rc->FieldValues();
  // Kept in a named variable because items() refers to the object it is called on, and a temporary
  // would be gone before the loop runs.
  const nlohmann::json defaults = Defaults();
  // Looking up a name that FieldValues lacks yields null here, so a forgotten field shows up as a
  // mismatch under its own name.
  for (auto& [name, value] : defaults.items()) EXPECT_EQ(values[name], value) << name;
  EXPECT_EQ(RemoteConfigManager::Instance.get(), rc);
  // The rope backend follows the scene value of isBurstModeActive.
  EXPECT_EQ(rc->ropeBackendName, rc->isBurstModeActive ? "Simd" : "Scalar");
}

// Covers one value or more of each type: int, float, bool and string. The remote keys differ from
// the field names, so a wrong pairing would show here.
TEST_F(RemoteConfigTest, RemoteValuesReplaceSceneValuesByType) {
  Remote("Interstitial_start_level", "7");
  Remote("Interstitial_time_interval", "12.5");
  Remote("MudRoad", "false");
  Remote("Finish_Distance_Values", "1*2*3");
  Remote("Chest_Type", "1");
  auto* rc = Make();
  EXPECT_EQ(rc->interstitialStartLevel, 7);
  EXPECT_FLOAT_EQ(rc->interstitialTimeInterval, 12.5f);
  EXPECT_FALSE(rc->isMudRoad);
  EXPECT_EQ(rc->finishDistanceValues, "1*2*3");
  EXPECT_EQ(rc->chestSystemType, 1);
}

TEST_F(RemoteConfigTest, MalformedNumberKeepsSceneValueWithWarning) {
  // Read from the defaults rather than written out, so that changing the scene value does not
  // break the test.
  const int sceneRate = Defaults()["chestSystemRate"].get<int>();
  Remote("Chest_Level_Rate_v0.9", "five");
  // A number followed by other text is rejected as a whole; it must not be read as 12.
  Remote("Interstitial_time_interval", "12s");
  Remote("MudRoad", "maybe");
  auto* rc = Make();
  EXPECT_EQ(rc->chestSystemRate, sceneRate);
  EXPECT_FLOAT_EQ(rc->interstitialTimeInterval, Defaults()["interstitialTimeInterval"].get<float>());
  EXPECT_EQ(rc->isMudRoad, Defaults()["isMudRoad"].get<bool>());
  // At least one warning for each of the three bad values; others are allowed.
  EXPECT_GE(warnings.size(), 3u);
}

// The mode stays on for players first recorded below level 5 or from 60 up, and is turned off
// between: 5 and 59 are both inside the range.
TEST_F(RemoteConfigTest, CarScrollModeByFirstRecordedLevel) {
  struct Case {
    int firstLevel;
    bool stays;
  } cases[] = {{4, true}, {5, false}, {30, false}, {59, false}, {60, true}};
  for (auto c : cases) {
    // Wiped so that each case records its own first level instead of keeping the previous one.
    PlayerPrefs::DeleteAll();
    PrefKeys::LevelCounter.Set(c.firstLevel);
    Remote("car_stats_mode", "true");
    auto* rc = Make();
    EXPECT_EQ(rc->isCarScrollModeActive, c.stays) << c.firstLevel;
    EXPECT_EQ(PrefKeys::ReturningUserFirstLevel.Get(), c.firstLevel);
    Engine::Reset();
  }
  // Already recorded: the stored first level decides, not the current counter.
  PlayerPrefs::DeleteAll();
  // The two levels point to opposite answers: 30 turns the mode off and 70 would leave it on, so
  // false shows that the stored level was used. The remote switch is still on from the loop.
  PrefKeys::ReturningUserFirstLevel.Set(30);
  PrefKeys::LevelCounter.Set(70);
  EXPECT_FALSE(Make()->isCarScrollModeActive);
}

// The first level is recorded even with the mode off. The battle garage flag then turns the mode
// on although level 12 lies in the range that loses it, and the flag is reset to 0 so that it
// works once.
TEST_F(RemoteConfigTest, CarScrollModeOffRecordsLevelAndBattleGarageTurnsItOn) {
  PrefKeys::LevelCounter.Set(12);
  PrefKeys::BattleRwGarageMode.Set(1);
  Remote("car_stats_mode", "false");
  auto* rc = Make();
  EXPECT_EQ(PrefKeys::ReturningUserFirstLevel.Get(), 12);
  EXPECT_TRUE(rc->isCarScrollModeActive);
  EXPECT_EQ(PrefKeys::BattleRwGarageMode.Get(), 0);
}

// Runner mode needs both a remote true and a challenge state of 0.
TEST_F(RemoteConfigTest, RunnerModeNeedsNoPendingChallenge) {
  struct Case {
    const char* remote;
    int challenge;
    bool runner;
  } cases[] = {{"true", 0, true}, {"true", 1, false}, {"false", 0, false}, {nullptr, 1, false}};
  for (auto c : cases) {
    PlayerPrefs::DeleteAll();
    S().localRemoteConfig->Clear();
    // A null entry leaves the key out altogether, which is a different case from a remote false.
    if (c.remote) Remote("is_Runner_Mode_Enabled", c.remote);
    PrefKeys::ChallengeLevelState.Set(c.challenge);
    EXPECT_EQ(Make()->isRunnerModeEnabled, c.runner) << (c.remote ? c.remote : "absent") << c.challenge;
    Engine::Reset();
  }
  // Absent key: the scene value stands.
  S().localRemoteConfig->Clear();
  auto* rc = Make([](RemoteConfigManager* r) { r->isRunnerModeEnabled = true; });
  // Set again after waking, so that the check depends only on the direct call below. The last case
  // left the challenge state at 1, so the scene value stands even with a challenge pending, as
  // long as the key is absent.
  rc->isRunnerModeEnabled = true;
  rc->GetDataFromTundrel();
  EXPECT_TRUE(rc->isRunnerModeEnabled);
}

// The main switch ends up off whatever the remote says, while the debug flag and the placement
// mode are still read.
TEST_F(RemoteConfigTest, InGameAdsForcedOff) {
  Remote("ingame_ads_active", "true");
  Remote("ingame_ads_debug", "true");
  Remote("ingame_ads_placement_mode", "2");
  auto* rc = Make();
  EXPECT_FALSE(rc->isInGameAdsActive);
  EXPECT_TRUE(rc->isInGameAdsDebug);
  EXPECT_EQ(rc->inGameAdsPlacementMode, 2);
}

// Both solver hooks receive the choice and one analytics event names it. In runner mode neither
// hook is called and no event is sent.
TEST_F(RemoteConfigTest, RopeBackendSelection) {
  struct Case {
    const char* burst;
    const char* runner;
    int solverCalls;
    bool vectorised;
    const char* event;
  } cases[] = {
      {"true", "false", 2, true, "Simd"}, {"false", "false", 2, false, "Scalar"}, {"true", "true", 0, false, nullptr}};
  for (auto c : cases) {
    S().localRemoteConfig->Clear();
    Remote("burst_library_on", c.burst);
    Remote("is_Runner_Mode_Enabled", c.runner);
    // Drops calls left by the previous case, as the check at the end of the loop compares the
    // complete list of analytics calls.
    S().DrainCalls();
    int calls = 0;
    bool lastVectorised = false;
    // The hooks have to be in place before the manager wakes, because the backend is chosen at
    // that moment.
    Make([&](RemoteConfigManager* rc) {
      for (auto& s : rc->ropeSolvers) s = [&](bool v) { ++calls, lastVectorised = v; };
    });
    EXPECT_EQ(calls, c.solverCalls) << c.burst << c.runner;
    if (calls) {
      EXPECT_EQ(lastVectorised, c.vectorised);
    }
    std::vector<std::string> want;
    if (c.event) want.push_back(std::string("Event:") + c.event);
    EXPECT_EQ(Calls("analytics"), want);
    Engine::Reset();
  }
}

// The high level needs enough memory and a fast enough processor: 4096 with 2400 passes, while
// 2000 MHz drops it to level 0 without an event. Low memory also gives level 0 but does send one.
// The physics step is 0.04 in each case.
TEST_F(RemoteConfigTest, QualitySelection) {
  struct Case {
    int ram, mhz;
    int level;
    const char* event;
  } cases[] = {
      {4096, 2400, 1, "quality_setting_high"}, {4096, 2000, 0, nullptr}, {1024, 3000, 0, "quality_setting_low"}};
  for (auto c : cases) {
    S().localDevice->SetSystemMemoryMB(c.ram);
    S().localDevice->SetProcessorFrequencyMHz(c.mhz);
    S().DrainCalls();
    RemoteConfigManager::ApplyQualitySelection();
    EXPECT_EQ(RemoteConfigManager::qualityLevel, c.level);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.04f);
    int events = 0;
    for (auto& call : S().DrainCalls()) {
      if (call.value("service", "") != "analytics") continue;
      ++events;
      EXPECT_EQ(call["name"], c.event);
      // The event's level field carries the memory size, not the chosen quality level.
      EXPECT_EQ(call["level"], c.ram);
    }
    EXPECT_EQ(events, c.event ? 1 : 0);
  }
  // The remote thresholds replace the defaults.
  Remote("quality_settings_ram", "8000");
  // The processor is still at 3000 MHz from the last case, so 4096 MB would pass the default
  // limits. Only the raised memory threshold can bring the level down to 0.
  S().localDevice->SetSystemMemoryMB(4096);
  RemoteConfigManager::ApplyQualitySelection();
  EXPECT_EQ(RemoteConfigManager::qualityLevel, 0);
}

// After the list, ListInt takes the wanted index, the entry to fall back on and the value to use
// if that fails too. The last argument is a name.
TEST_F(RemoteConfigTest, ListParsingFallbacks) {
  using R = RemoteConfigManager;
  EXPECT_EQ(R::SplitList("1*2**3"), (std::vector<std::string>{"1", "2", "", "3"}));
  EXPECT_EQ(R::SplitList(""), (std::vector<std::string>{""}));
  EXPECT_EQ(R::ListInt("10*20*30", 1, 0, -1, "t"), 20);
  EXPECT_EQ(R::ListInt("10*20*30", 5, 0, -1, "t"), 10);  // past the end: the fallback entry
  EXPECT_EQ(R::ListInt("10*x*30", 1, 0, -1, "t"), 10);   // not a number: the fallback entry
  EXPECT_EQ(R::ListInt("", 0, 0, 7, "t"), 7);            // empty: the fallback value
  // Index 3 is past the end and fallback entry 1 is "b", so both steps fail and the value 7 is
  // returned.
  EXPECT_EQ(R::ListInt("a*b", 3, 1, 7, "t"), 7);
  EXPECT_FLOAT_EQ(R::ListFloat("1.5*2.5", 1, 0, 0.f, "t"), 2.5f);
  // Here a bad entry is left out instead of replaced, so the result can be shorter than the list
  // and later positions shift.
  EXPECT_EQ(R::IntList("1*two*3", "t"), (std::vector<int>{1, 3}));
  EXPECT_TRUE(R::IntList("", "t").empty());
  auto p = R::MinMaxPair("2.5-1.0");
  ASSERT_TRUE(p);
  // The two halves are put in order, so "2.5-1.0" gives 1.0 as the minimum.
  EXPECT_FLOAT_EQ(p->first, 1.0f);
  EXPECT_FLOAT_EQ(p->second, 2.5f);
  EXPECT_FALSE(R::MinMaxPair("3"));
  EXPECT_FALSE(R::MinMaxPair("x-y"));
  EXPECT_FALSE(warnings.empty());
}

TEST_F(RemoteConfigTest, SceneValuesMakeCompleteLists) {
  auto* rc = Make();
  using R = RemoteConfigManager;
  // The minimum lengths guard against a shortened scene list, which would quietly send lookups to
  // fallback entries. For finishDistanceValues, 7 entries keep entry 6, the one used past the end,
  // available.
  struct Need {
    const std::string* list;
    size_t atLeast;
    const char* name;
  } needs[] = {{&rc->finishDistanceValues, 7, "finishDistanceValues"},
               {&rc->AICarsTorque, 20, "AICarsTorque"},
               {&rc->AICarsMass, 20, "AICarsMass"},
               {&rc->AICarTopSpeeds, 20, "AICarTopSpeeds"},
               {&rc->AIForceMultipliers, 10, "AIForceMultipliers"},
               {&rc->AICarMinMaxGasTime, 10, "AICarMinMaxGasTime"},
               {&rc->AICarMinMaxFreeTime, 10, "AICarMinMaxFreeTime"},
               {&rc->pulledCarMassValue, 19, "pulledCarMassValue"},
               {&rc->pulledCarAIMassValue, 19, "pulledCarAIMassValue"},
               {&rc->chestLevelMoney10, 10, "chestLevelMoney10"},
               {&rc->chestLevelMoney50, 10, "chestLevelMoney50"},
               {&rc->challengeUnlockLevels, 4, "challengeUnlockLevels"}};
  for (auto& n : needs) EXPECT_GE(R::SplitList(*n.list).size(), n.atLeast) << n.name;
  for (const std::string& item : R::SplitList(rc->AICarMinMaxGasTime)) EXPECT_TRUE(R::MinMaxPair(item)) << item;
  for (const std::string& item : R::SplitList(rc->AICarMinMaxFreeTime)) EXPECT_TRUE(R::MinMaxPair(item)) << item;
  // IntList drops what it cannot parse, so equal sizes mean that each entry is a whole number.
  for (const std::string* l : {&rc->finishDistanceValues, &rc->AICarsTorque, &rc->pulledCarMassValue,
                               &rc->aiDifficultyValues, &rc->carSortArray})
    EXPECT_EQ(R::IntList(*l, "t").size(), R::SplitList(*l).size()) << *l;
  EXPECT_LE(R::SplitList(rc->dynamicMultipliers).size(), 7u);
  // The toy level end needs one colour more than multipliers.
  EXPECT_EQ(R::SplitList(rc->toyLevelEndColorOrder).size(), R::SplitList(rc->bonusMultipliers).size() + 1);
}
