/*
 * Calls static GarageRules functions with literal inputs and compares the results, so no engine,
 * scene or stored preference is set up. The cases run from the look of a cell and the hops of the
 * random draw to price values, star-separated lists, the stats card and analytics tab numbers. The
 * tables stream their input into the assertion, so a failure names the row that broke.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <set>

#include "game/economy/GarageRules.h"

namespace {

TEST(GarageRulesTest, CellLookByStatus) {
  struct Case {
    int status;
    bool unlocked, selected, video;
  } cases[] = {
      {0, false, false, false},  // locked
      {1, true, false, false},   // owned
      {2, true, true, false},    // equipped
      {3, true, false, true},    // won, one ad to claim
      {7, true, true, false},    // any other value shows like 2
  };
  for (const Case& c : cases) {
    const auto l = GarageRules::LookOf(c.status);
    EXPECT_EQ(l.unlocked, c.unlocked) << c.status;
    EXPECT_EQ(l.selected, c.selected) << c.status;
    EXPECT_EQ(l.videoIcon, c.video) << c.status;
  }
}

TEST(GarageRulesTest, DrawMakesElevenHopsOverThreePointThreeSeconds) {
  // Waits of 0.05, 0.10 and so on up to 0.55 would add up to 0.05 * 66 = 3.3, which agrees with
  // the size, ends and total checked here.
  const auto steps = GarageRules::DrawHopSteps();
  ASSERT_EQ(steps.size(), 11u);
  EXPECT_FLOAT_EQ(steps.front(), 0.05f);
  EXPECT_FLOAT_EQ(steps.back(), 0.55f);
  EXPECT_NEAR(std::accumulate(steps.begin(), steps.end(), 0.0), 3.3, 1e-4);
}

TEST(GarageRulesTest, HopNeverStaysOnTheLitCellAndTheFirstSkipsCandidateZero) {
  // A fixed seed gives the same sequence on every run, so a failing hop can be reproduced.
  std::mt19937 rng(7);
  auto draw = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int count : {2, 3, 8}) {
    // Starting from 0 is what keeps the first hop off candidate 0: the pick has to differ from
    // last.
    int last = 0;
    for (int hop = 0; hop < 200; ++hop) {
      const int pick = GarageRules::NextHop(last, count, draw);
      EXPECT_NE(pick, last);
      EXPECT_GE(pick, 0);
      EXPECT_LT(pick, count);
      last = pick;
    }
  }
  // With a single candidate there is no other cell to move to, so the lit one is returned.
  EXPECT_EQ(GarageRules::NextHop(0, 1, draw), 0);
}

TEST(GarageRulesTest, CustomItemValueAndSpareCells) {
  // The border lies between 99 and 100: the lower value is paid with ads, the higher one with
  // coins.
  EXPECT_TRUE(GarageRules::IsRewardedValue(99));
  EXPECT_FALSE(GarageRules::IsRewardedValue(100));
  struct Case {
    int items, spares;
  } cases[] = {{0, 7}, {3, 4}, {5, 2}, {6, 1}, {7, 0}, {12, 0}};
  for (const Case& c : cases) EXPECT_EQ(GarageRules::SpareCells(c.items), c.spares) << c.items;
}

TEST(GarageRulesTest, ListItemGuardsShortAndMalformedLists) {
  EXPECT_EQ(GarageRules::ListItem("1*2*3", 2), 3);
  // Indexes start at zero, so 3 is already one past the end of a three-item list.
  EXPECT_FALSE(GarageRules::ListItem("1*2*3", 3).has_value());
  EXPECT_FALSE(GarageRules::ListItem("1*x*3", 1).has_value());
  EXPECT_FALSE(GarageRules::ListItem("", 0).has_value());
  EXPECT_FALSE(GarageRules::ListItem("1*2", -1).has_value());
}

TEST(GarageRulesTest, StatsCardOfALockedAndAnUpgradedCar) {
  // The third argument marks the car as locked; it hides the labels whatever the strength level in
  // the fourth says.
  const auto locked = GarageRules::StatsView({700.f, 140.f, 1500.f}, true, 5);
  for (const auto& label : locked.labels) EXPECT_EQ(label, GarageRules::kUnknownStat);
  EXPECT_FALSE(locked.known);

  // Strength level 1 adds 20, level 4 adds 80 to the acceleration label and its bar.
  const auto l1 = GarageRules::StatsView({700.f, 140.f, 1500.f}, false, 1);
  // 700 + 4 * 20 = 780, set against the maximum of 1350.
  const auto l4 = GarageRules::StatsView({700.f, 140.f, 1500.f}, false, 4);
  EXPECT_EQ(l1.labels[0], "140/360");
  EXPECT_EQ(l1.labels[1], "720/1350");
  EXPECT_EQ(l4.labels[1], "780/1350");
  EXPECT_EQ(l1.labels[2], "1500/4000");
  EXPECT_NEAR(l1.bars[0], 140.f / 360.f, 1e-6f);
  EXPECT_NEAR(l4.upgradedAccelerationBar, 780.f / 1350.f, 1e-6f);
  EXPECT_EQ(GarageRules::Shortest(12.5f), "12.5");
}

TEST(GarageRulesTest, AnalyticsTabCountsBothStickerTabsAsThree) {
  // Tabs 3 and 4 share the number 3, so the tabs after them report one less than their index: 5
  // gives 4 and 8 gives 7.
  const int expected[9] = {0, 1, 2, 3, 3, 4, 5, 6, 7};
  for (int t = 0; t < 9; ++t) EXPECT_EQ(GarageRules::AnalyticsTab(t), expected[t]) << t;
}

}  // namespace
