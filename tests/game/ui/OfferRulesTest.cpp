// The offer and start-screen rules on their own: progression toward the next car, the badge, the
// statistics bars, the level strip and the administrator's level field.
#include <gtest/gtest.h>

#include <map>

#include "game/ui/OfferRules.h"

namespace {
std::function<int(int)> Locks(std::map<int, int> m) {
  return [m](int k) {
    auto it = m.find(k);
    return it == m.end() ? 0 : it->second;
  };
}
}  // namespace

TEST(OfferRules, ProgressionFillsInFifthsAndWinsOnTheFifthLevel) {
  const std::vector<int> order = {0, 1, 2, 3};
  struct Case {
    int level;
    float fill;
    bool won;
    int car;
  } cases[] = {{0, 0.f, false, 0}, {3, 0.6f, false, 0}, {4, 0.8f, true, 0}, {5, 0.f, false, 1}, {9, 0.8f, true, 1}};
  for (const Case& c : cases) {
    const auto p = OfferRules::ProgressionFor(c.level, order, Locks({}));
    EXPECT_TRUE(p.hasCar) << c.level;
    EXPECT_FLOAT_EQ(p.fill, c.fill) << c.level;
    EXPECT_FLOAT_EQ(p.target, c.fill + 0.2f) << c.level;
    EXPECT_EQ(p.won, c.won) << c.level;
    EXPECT_EQ(p.car, c.car) << c.level;
  }
}

TEST(OfferRules, ProgressionSkipsCarsAlreadyHeldAndStopsWhenNoneIsLeft) {
  // 2*5*7 with car 5 owned: levels 5 to 9 work toward car 7.
  const std::vector<int> order = {2, 5, 7};
  for (int level = 5; level <= 9; ++level)
    EXPECT_EQ(OfferRules::ProgressionFor(level, order, Locks({{5, 1}})).car, 7) << level;
  // A car won but not claimed (3) or equipped (2) is not locked either.
  EXPECT_FALSE(OfferRules::ProgressionFor(5, order, Locks({{5, 3}, {7, 2}})).hasCar);
  EXPECT_FALSE(OfferRules::ProgressionFor(15, order, Locks({})).hasCar);  // past the list
  EXPECT_FALSE(OfferRules::ProgressionFor(0, {}, Locks({})).hasCar);
}

TEST(OfferRules, PercentLabelCountsWholePercents) {
  EXPECT_EQ(OfferRules::PercentLabel(0.f), "%0");
  float f = 0.8f;
  for (int i = 0; i < 20; ++i) f += 0.01f;  // the bar's own steps
  EXPECT_EQ(OfferRules::PercentLabel(f), "%100");
  f = 0.f;
  for (int i = 0; i < 20; ++i) f += 0.01f;
  EXPECT_EQ(OfferRules::PercentLabel(f), "%20");
}

TEST(OfferRules, BadgeCountsOnlyCarsMarkedNew) {
  // Two cars at 0, the others seen (1) or never won (absent, -1).
  auto status = [](int i) { return i == 3 || i == 9 ? 0 : (i < 5 ? 1 : -1); };
  EXPECT_EQ(OfferRules::NewCarCount(16, status), 2);
  EXPECT_EQ(OfferRules::NewCarCount(16, [](int) { return -1; }), 0);
  // The last index counted is the image count itself.
  EXPECT_EQ(OfferRules::NewCarCount(4, [](int i) { return i == 4 ? 0 : 1; }), 1);
}

TEST(OfferRules, StatBarsScaleEachStatAndAddTheStrengthBonus) {
  const float s[3] = {750.f, 150.f, 1250.f};
  const auto b = OfferRules::StatBarsFor(s, 5);
  EXPECT_FLOAT_EQ(b.bars[0], 0.5f);
  EXPECT_FLOAT_EQ(b.bars[1], 0.5f);
  EXPECT_FLOAT_EQ(b.bars[2], 0.5f);
  EXPECT_FLOAT_EQ(b.bonusBar, 850.f / 1500.f);
  EXPECT_EQ(b.labels[0], "150/300");
  EXPECT_EQ(b.labels[1], "850/1500");
  EXPECT_EQ(b.labels[2], "1250/2500");
}

TEST(OfferRules, StripShowsTheGroupOfFiveAroundTheCurrentLevel) {
  struct Case {
    int stored, first, current;
    bool chest;
  } cases[] = {{6, 6, 7, false}, {9, 6, 10, true}, {0, 1, 1, false}, {4, 1, 5, true}, {5, 6, 6, false}};
  for (const Case& c : cases) {
    const auto s = OfferRules::StripFor(c.stored);
    EXPECT_EQ(s.first, c.first) << c.stored;
    EXPECT_EQ(s.current, c.current) << c.stored;
    EXPECT_EQ(s.chest, c.chest) << c.stored;
  }
}

TEST(OfferRules, CustomLevelTakesOnlyWholeNumbersOfOneOrMore) {
  EXPECT_EQ(OfferRules::CustomLevelCounter("15"), 14);
  EXPECT_EQ(OfferRules::CustomLevelCounter(" 1 "), 0);
  for (const char* bad : {"abc", "0", "-3", "", "  ", "1.5", "12a", "99999999999", "+4"})
    EXPECT_FALSE(OfferRules::CustomLevelCounter(bad).has_value()) << bad;
}

TEST(OfferRules, DecalsPopupOnceFromItsLevel) {
  EXPECT_TRUE(OfferRules::DecalsPopupDue(true, false, 3, 2));
  EXPECT_FALSE(OfferRules::DecalsPopupDue(true, true, 3, 2));   // shown before
  EXPECT_FALSE(OfferRules::DecalsPopupDue(true, false, 3, 1));  // level 2 < 3
  EXPECT_FALSE(OfferRules::DecalsPopupDue(true, false, 0, 9));  // switched off by level 0
  EXPECT_FALSE(OfferRules::DecalsPopupDue(false, false, 3, 9));
}
