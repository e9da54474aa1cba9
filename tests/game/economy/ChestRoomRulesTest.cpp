/*
 * Tests the rules that choose and size the prizes of a chest room. A prize list holds plain
 * integers, which Decode splits into a kind and an index or a coin amount. ChooseBest searches
 * such a list against a garage, and its result goes into NextRewardSort to find where the next
 * search starts. The remaining tests cover the target chest and the coin ranges, both chosen by
 * visit number.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/core/PrefKeys.h"
#include "game/economy/ChestRoomRules.h"

namespace {

using Kind = ChestRoomRules::PrizeKind;

// The index is the entry minus the start of its block: 19 is legend car 19 - 8 = 11, and 37 is
// spoiler 37 - 30 = 7. Gaps between the blocks decode to None, and from 68 on the number itself is
// the coin amount.
TEST(ChestRoomRules, EntryCoding) {
  const struct {
    int entry;
    Kind kind;
    int index;
  } cases[] = {{0, Kind::RareCar, 0},        {7, Kind::RareCar, 7},        {8, Kind::LegendCar, 0},
               {19, Kind::LegendCar, 11},    {20, Kind::None, 0},          {29, Kind::None, 0},
               {30, Kind::Spoiler, 0},       {37, Kind::Spoiler, 7},       {38, Kind::None, 0},
               {40, Kind::LegendSpoiler, 0}, {47, Kind::LegendSpoiler, 7}, {49, Kind::None, 0},
               {50, Kind::Wheel, 0},         {57, Kind::Wheel, 7},         {58, Kind::None, 0},
               {60, Kind::LegendWheel, 0},   {67, Kind::LegendWheel, 7},   {68, Kind::Coins, 0},
               {-1, Kind::None, 0}};
  for (auto& c : cases) {
    const ChestRoomRules::Prize p = ChestRoomRules::Decode(c.entry);
    EXPECT_EQ(p.kind, c.kind) << c.entry;
    EXPECT_EQ(p.index, c.index) << c.entry;
  }
  EXPECT_EQ(ChestRoomRules::Decode(1500).coins, 1500);
}

// Stands in for the player's garage, with 8 items of each kind. The status callback captures this,
// so a Garage from Get() must not be used after the fake is gone.
struct FakeGarage {
  std::set<std::pair<Kind, int>> owned;
  int progressionCar = 0;
  ChestRoomRules::Garage Get() const {
    ChestRoomRules::Garage g;
    g.status = [this](Kind k, int i) { return owned.count({k, i}) ? PrefKeys::kOwned : PrefKeys::kLocked; };
    g.count = [](Kind) { return 8; };
    g.currentProgressionCar = progressionCar;
    return g;
  }
};

TEST(ChestRoomRules, BestPrizeSkipsOwnedItemsAndTheProgressionCar) {
  FakeGarage garage;
  garage.owned = {{Kind::RareCar, 3}};
  ChestRoomRules::Prize p;
  // An owned car is passed over; the unlimited coins stay the prize for every later visit.
  EXPECT_EQ(ChestRoomRules::ChooseBest({3, 10000}, 0, garage.Get(), p), 1);
  EXPECT_EQ(p.kind, Kind::Coins);
  EXPECT_EQ(p.coins, 10000);
  EXPECT_EQ(ChestRoomRules::NextRewardSort(1, p, 0), 0);
  // Legend car 0 is the car being earned while "CurrentProgressionCar" was never written.
  EXPECT_EQ(ChestRoomRules::ChooseBest({8, 9}, 0, garage.Get(), p), 1);
  EXPECT_EQ(p.kind, Kind::LegendCar);
  EXPECT_EQ(p.index, 1);
  EXPECT_EQ(ChestRoomRules::NextRewardSort(1, p, 0), 2);
  // From "RewardSort" on; an entry without an item and an item the garage lacks are skipped.
  EXPECT_EQ(ChestRoomRules::ChooseBest({0, 25, 39, 500}, 1, garage.Get(), p), 3);
  EXPECT_EQ(p.coins, 500);
  EXPECT_EQ(ChestRoomRules::ChooseBest({3}, 0, garage.Get(), p), -1);
  EXPECT_EQ(p.kind, Kind::None);
  EXPECT_EQ(ChestRoomRules::NextRewardSort(-1, p, 4), 4);
}

TEST(ChestRoomRules, TargetChestByVisit) {
  const std::vector<int> list{2, 3, 5};
  EXPECT_EQ(ChestRoomRules::TargetChest(list, 0), 2);
  EXPECT_EQ(ChestRoomRules::TargetChest(list, 2), 5);
  // Visits past the end keep the last chest of the list, and an empty list falls back to 3.
  EXPECT_EQ(ChestRoomRules::TargetChest(list, 9), 5);
  EXPECT_EQ(ChestRoomRules::TargetChest({}, 0), 3);
}

TEST(ChestRoomRules, CoinRangesByVisit) {
  // Visits 0 to 9 use list 10, visits 10 to 19 list 20, and so on up to 50, which then serves
  // every later visit.
  const int lists[][2] = {{0, 10}, {9, 10}, {10, 20}, {29, 30}, {39, 40}, {40, 50}, {50, 50}, {200, 50}};
  for (auto& l : lists) EXPECT_EQ(ChestRoomRules::MoneyListFor(l[0]), l[1]) << l[0];
  const std::vector<std::string> ten{"0-0", "1-1", "2-2", "3-3", "4-4", "5-5", "6-6", "7-7", "8-8", "9-9"};
  EXPECT_EQ(ChestRoomRules::RangeFor(ten, 50), "0-0");  // the 51st visit
  // The last digit of the visit picks the range: 13 gives position 3, and 50 starts again at 0.
  EXPECT_EQ(ChestRoomRules::RangeFor(ten, 13), "3-3");
  EXPECT_EQ(ChestRoomRules::RangeFor({"1-1", "2-2"}, 7), "2-2");  // a short list: its last range

  int m = 0, steps = 0;
  ASSERT_TRUE(ChestRoomRules::ParseRange("20-52", m, steps));
  std::set<int> amounts;
  // The draw r includes both ends. Amounts rise by 5 from 20, and since 55 would exceed 52, the
  // last one is 50.
  for (int r = 0; r <= steps; ++r) amounts.insert(ChestRoomRules::Amount(m, r));
  EXPECT_EQ(amounts, (std::set<int>{20, 25, 30, 35, 40, 45, 50}));
  ASSERT_TRUE(ChestRoomRules::ParseRange("20-50", m, steps));
  EXPECT_EQ(ChestRoomRules::Amount(m, steps), 50);
  for (const char* bad : {"", "20", "a-b", "50-20", "20-"})
    EXPECT_FALSE(ChestRoomRules::ParseRange(bad, m, steps)) << bad;
}

}  // namespace
