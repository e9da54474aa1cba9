/*
 * Checks the reward arithmetic, the needle and bar lookups and the "is it due" rule as plain
 * functions, with no scene, store or services. Success rewards run from a table of inputs, where a
 * block often reuses one input and changes a field at a time, so earlier settings stay in force
 * for the later rows. The expected numbers fix the order of the steps as well as their results:
 * sums come before the bonus line, replacements beat sums, and rounding comes before multiplying.
 * The remaining tests probe values on both sides of a threshold, clamping, and lists of the wrong
 * length.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/DynamicBarController.h"
#include "game/ui/LevelRewards.h"

using In = LevelRewards::SuccessInput;

TEST(LevelRewardsTest, SuccessRewardFollowsTheOrderOfItsSteps) {
  struct Case {
    const char* what;
    In in;
    int reward;
  };
  auto base = [] { return In{}; };
  std::vector<Case> cases;
  // The base reward grows by 75 per level: index 0 gives 75, index 2 gives 225, index 4 gives 375.
  cases.push_back({"level 0, no bonus, no boss, line 1", base(), 75});
  {
    In in = base();
    in.bonus = 40;
    in.tmpActiveLevel = 4;
    in.bonusLineMultiplier = 3;
    // The bonus is added before the line multiplies: (375 + 40) * 3 = 1245. Multiplying first
    // would give 1165.
    cases.push_back({"bonus line 3, Bonus 40, level 4", in, 1245});
  }
  {
    In in = base();
    in.toyCarLevelEnd = true;
    in.bonus = 999;  // ignored on the toy-car level end
    in.successEarningVal = 101;
    in.myMultiplier = 1.5f;
    // 101 * 1.5 = 151.5, rounded up to 152.
    cases.push_back({"toy-car ceiling", in, 152});
    in.bonusLineMultiplier = 2;
    // Rounding comes before the bonus line: 152 * 2 = 304, where 151.5 * 2 would give 303.
    cases.push_back({"toy-car ceiling, then the bonus line", in, 304});
  }
  {
    In in = base();
    in.bossBonusGolds = 50;
    in.tmpActiveLevel = 4;
    cases.push_back({"boss coins are added", in, 50 + 375});
    in.toyCarLevelEnd = true;
    in.bossTractionSystem = true;
    in.bossLevelMoney = 300;
    in.storedLevelCounter = 10;
    // 300 * 10 / 5 = 600. The boss coins and level index set above are still in the input but
    // don't count here.
    cases.push_back({"toy-car boss level pays by the stored counter", in, 600});
    in.storedLevelCounter = 5;
    cases.push_back({"fifth level pays once", in, 300});
  }
  {
    In in = base();
    in.tmpActiveLevel = 7;
    in.challengeReward = 2500;
    // Without the challenge, level index 7 would pay 75 * 8 = 600. The challenge reward takes its
    // place and isn't added to it.
    cases.push_back({"challenge reward replaces the sum", in, 2500});
    in.valentinePrize = true;
    // challengeReward is still 2500 here, which shows that the prize is decided ahead of it.
    cases.push_back({"Valentine prize wins over everything", in, 1000});
  }
  {
    In in = base();
    in.runnerMode = true;
    in.tmpActiveLevel = 2;  // base 225, F = 60
    in.runnerMaxMoney = 10;
    in.runnerCollectedMoney = 4;
    // The share scales only the part above the floor of 60: 60 + (225 - 60) * 4 / 10 = 126.
    cases.push_back({"runner share 4 of 10", in, 126});
    in.runnerCollectedMoney = 10;
    cases.push_back({"runner all collected", in, 225});
    in.runnerCollectedMoney = 0;
    cases.push_back({"runner none collected", in, 60});
    in.runnerMaxMoney = 0;
    in.runnerCollectedMoney = 3;
    // A maximum of 0 can't be used as a divisor, so the full base is paid whatever was collected.
    cases.push_back({"runner level without money pays in full", in, 225});
  }
  {
    In in = base();
    in.bonus = 2'000'000'000;
    in.bonusLineMultiplier = 5;
    // (2000000000 + 75) * 5 is far beyond a 32-bit int, so the result stops at its largest value.
    cases.push_back({"overflow is clamped", in, 2147483647});
  }
  for (const Case& c : cases) EXPECT_EQ(LevelRewards::SuccessReward(c.in), c.reward) << c.what;
}

TEST(LevelRewardsTest, ToyCarProductIsLogged) {
  In in;
  in.toyCarLevelEnd = true;
  in.successEarningVal = 101;
  in.myMultiplier = 1.5f;
  std::string log;
  LevelRewards::SuccessReward(in, &log);
  // The log keeps the product before it is rounded up to 152.
  EXPECT_EQ(log, "151.5");
}

TEST(LevelRewardsTest, FailReward) {
  EXPECT_EQ(LevelRewards::FailReward(20, 0), 20);
  // 20 * (9 + 1) = 200, so the second argument counts from zero.
  EXPECT_EQ(LevelRewards::FailReward(20, 9), 200);
}

TEST(LevelRewardsTest, NeedleTableAtItsThresholds) {
  // The edges aren't symmetric: -50 still gives 4 while 50 gives 5, so the x5 zone runs from just
  // above -50 up to and including 50. The outer zones follow the same pattern.
  const std::vector<std::pair<float, int>> table = {{-400, 2}, {-250, 2}, {-249.9f, 3}, {-150, 3}, {-149, 4},
                                                    {-50, 4},  {-49, 5},  {0, 5},       {50, 5},   {51, 4},
                                                    {150, 4},  {151, 3},  {250, 3},     {251, 2},  {400, 2}};
  for (auto [x, m] : table) EXPECT_EQ(LevelRewards::NeedleMultiplier(x), m) << "x = " << x;
}

TEST(LevelRewardsTest, UnboundedDueTest) {
  // Due means that n - 5 is a multiple of 3, also before the start: -1 - 5 = -6.
  for (int n : {2, 5, 8, 11, -1}) EXPECT_TRUE(LevelRewards::IsDueUnbounded(n, 5, 3)) << n;
  for (int n : {3, 4, 6, 7, 9}) EXPECT_FALSE(LevelRewards::IsDueUnbounded(n, 5, 3)) << n;
  // A step of 0 leaves only the start itself due, and a step of -1 makes all the values tried
  // below due.
  EXPECT_TRUE(LevelRewards::IsDueUnbounded(5, 5, 0));
  for (int n : {1, 4, 6, 10}) EXPECT_FALSE(LevelRewards::IsDueUnbounded(n, 5, 0)) << n;
  for (int n : {1, 4, 5, 6, 100}) EXPECT_TRUE(LevelRewards::IsDueUnbounded(n, 5, -1)) << n;
}

TEST(DynamicBarTest, AngleToSegment) {
  EXPECT_FLOAT_EQ(DynamicBarController::IndexForAngle(105.f), 0.f);
  // The values follow (105 - angle) / 30, with angles past 180 read as negative: 300 is -60, which
  // gives 165 / 30 = 5.5.
  EXPECT_FLOAT_EQ(DynamicBarController::IndexForAngle(0.f), 3.5f);
  EXPECT_FLOAT_EQ(DynamicBarController::IndexForAngle(255.f), 6.f);  // raw 7, clamped
  EXPECT_FLOAT_EQ(DynamicBarController::IndexForAngle(45.f), 2.f);
  EXPECT_FLOAT_EQ(DynamicBarController::IndexForAngle(300.f), 5.5f);
  // The cast drops the fraction, so an upright needle lands in segment 3, the middle of 0 to 6.
  EXPECT_EQ(static_cast<int>(DynamicBarController::IndexForAngle(0.f)), 3);
}

TEST(DynamicBarTest, MultiplierListAndFakeAngles) {
  EXPECT_EQ(DynamicBarController::ParseMultipliers("2*3*4*5*4*3*2"), (std::vector<int>{2, 3, 4, 5, 4, 3, 2}));
  // An eighth entry is dropped, and the four-entry list below still yields seven values.
  EXPECT_EQ(DynamicBarController::ParseMultipliers("2*3*4*5*4*3*2*9"), (std::vector<int>{2, 3, 4, 5, 4, 3, 2}));
  EXPECT_EQ(DynamicBarController::ParseMultipliers("2*3*4*5"), (std::vector<int>{2, 3, 4, 5, 4, 3, 2}));
  EXPECT_EQ(DynamicBarController::ParseMultipliers(""), (std::vector<int>(7, 3)));
  const std::vector<float> a = DynamicBarController::FakeIndicatorAngles(6);
  ASSERT_EQ(a.size(), 7u);
  EXPECT_FLOAT_EQ(a[0], 91.f);
  EXPECT_NEAR(a[3], 0.f, 1e-4);
  // The last angle is -91 written as 269, so angles stay in the 0 to 360 form.
  EXPECT_NEAR(a[6], 360.f - 91.f, 1e-3);
}
