/*
 * Checks the chest rules as plain functions, with no scene loaded: how a remote difficulty becomes
 * a setup, how repeated pulls free the chest, and how distances, themes and key lists are read.
 * PullUntilStuck drives one pulse state through ten pulls, and the table test compares that run
 * with the setup's own numbers.
 */
#include <gtest/gtest.h>

#include "game/levels/ChestRules.h"

namespace {

// Pulls the chest until nothing changes any more; returns the pull that released it (1-based, 0
// never) and the rock slots removed on the way.
struct PullRun {
  int releasedOn = 0;
  std::vector<int> removed;
  int pulls = 0;
};
PullRun PullUntilStuck(int remoteDifficulty) {
  const ChestRules::Setup s = ChestRules::SetupFor(remoteDifficulty);
  // The state takes the setup's difficulty, not the remote value: 0 and -2 both enter as 1, so
  // they still release on the first pull.
  ChestRules::PulseState st{0, s.difficulty, false};
  PullRun run;
  for (int i = 1; i <= 10; ++i) {
    const ChestRules::PulseResult r = ChestRules::Pulse(st);
    if (!r.acted) continue;
    ++run.pulls;
    if (r.removeObstacle >= 0) run.removed.push_back(r.removeObstacle);
    if (r.released) run.releasedOn = i;
  }
  return run;
}

TEST(ChestRules, DifficultyDecidesRocksLiftAndPulls) {
  struct Case {
    int remote;
    int difficulty, rocksOff;
    float multiplier, raise;
    int releasedOn;
    std::vector<int> removed;
  };
  const Case cases[] = {
      {0, 1, 2, 0.27f, 0.5f, 1, {}},                                       // 0 counts as 1: rocks gone, chest raised
      {1, 1, 2, 0.27f, 0.5f, 1, {}},    {2, 2, 1, 0.4f, 0.f, 2, {0}},      // the first pull takes the remaining rock
      {3, 3, 0, 0.27f, 0.f, 3, {0, 1}}, {4, 3, 0, 0.27f, 0.f, 3, {0, 1}},  // never past the two rocks
      {-2, 1, 2, 0.27f, 0.5f, 1, {}},                                      // a negative one still releases
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remote);
    const ChestRules::Setup s = ChestRules::SetupFor(c.remote);
    EXPECT_EQ(s.difficulty, c.difficulty);
    EXPECT_EQ(s.rocksOffAtStart, c.rocksOff);
    EXPECT_FLOAT_EQ(s.releaseMultiplier, c.multiplier);
    EXPECT_FLOAT_EQ(s.raise, c.raise);
    const PullRun run = PullUntilStuck(c.remote);
    EXPECT_EQ(run.releasedOn, c.releasedOn);
    EXPECT_EQ(run.pulls, c.difficulty);  // no pull after the release
    EXPECT_EQ(run.removed, c.removed);
    // A pull may take just a rock that the setup left standing: remote 2 starts with one off, so
    // slot 0 is the sole valid one.
    for (int slot : run.removed) EXPECT_LT(slot, ChestRules::kRocks - s.rocksOffAtStart);
  }
}

TEST(ChestRules, PullFiresAtNineAndRearmsWithinEight) {
  bool armed = true;
  // armed carries over between steps: 9 fires and disarms, 9.5 stays silent because 8.5 was not
  // near enough to rearm, and 8 rearms so that 9.2 fires.
  const std::pair<float, bool> steps[] = {{7.f, false},  {9.f, true},  {11.f, false}, {8.5f, false},
                                          {9.5f, false}, {8.f, false}, {9.2f, true}};
  for (auto [d, fires] : steps) EXPECT_EQ(ChestRules::PullStep(armed, d), fires) << d;
}

TEST(ChestRules, PullHelpStaysBoundedNearTheChest) {
  const float dt = 1.f / 60.f;
  // The help is 280 * dt over the distance, which counts as at least 5.5: about 0.67 at 7 and 0.85
  // at 0, so distance 0 stays finite.
  EXPECT_FLOAT_EQ(ChestRules::PullHelp(7.f, dt), 280.f * dt / 7.f);
  EXPECT_FLOAT_EQ(ChestRules::PullHelp(0.f, dt), 280.f * dt / 5.5f);
  EXPECT_FLOAT_EQ(ChestRules::PullHelp(1e-6f, dt), ChestRules::PullHelp(5.5f, dt));
}

TEST(ChestRules, ThemesPickTheirVariant) {
  const int want[] = {0, 1, 0, 2, 3, -1, -1};
  for (int t = 0; t < 7; ++t) EXPECT_EQ(ChestRules::VariantForTheme(t), want[t]) << t;
}

TEST(ChestRules, KeyLevelsAreNumbers) {
  // Entries compare as numbers, so 07 and a padded 7 both match level 7. The result 0 means no
  // match, as for the unreadable x.
  EXPECT_EQ(ChestRules::KeyLevelFor("3*07*12", 7), 7);
  EXPECT_EQ(ChestRules::KeyLevelFor("3* 7 *12", 7), 7);
  EXPECT_EQ(ChestRules::KeyLevelFor("3*x*12", 7), 0);
  EXPECT_EQ(ChestRules::KeyLevelFor("", 3), 0);
}

}  // namespace
