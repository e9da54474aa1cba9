/*
 * Checks what an upgrade costs, from the plain price table up to level 19 to the stored, growing
 * prices from level 20 on. UpdateUpgradePrice works out a price for a level, UpgradeCar pays it
 * and may store the next one, and SetDefaults swaps the table for a remote list. The remote
 * switches unlimitedUpgrade and isUpgradePriceFixAfter20 decide whether a price is stored and
 * whether it grows.
 */
#include <climits>

#include "UpgradeFixture.h"

using UpgradePriceTest = UpgradeFixture;

TEST_F(UpgradePriceTest, FreshPlayerPaysTheFirstTableEntryOnEveryButton) {
  SetGold(1000);
  upgrades->SetActiveUpgrades(0, false);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Level(i), 1);
    EXPECT_EQ(upgrades->UpdateUpgradePrice(Level(i), i), 100);
    EXPECT_EQ(Price(i), "100");
    EXPECT_EQ(LevelLabel(i), "1");
    EXPECT_TRUE(CoinFace(i));
    EXPECT_FALSE(AdFace(i));
    EXPECT_TRUE(Interactable(i));
  }
}

TEST_F(UpgradePriceTest, PriceRulesByLevelAndSwitches) {
  // A stored price counts only with unlimited upgrades and from level 20: 5000 is ignored at level
  // 19, and 9999 at level 35 with the switch off. Where it counts it wins over the level, so level
  // 27 costs the stored 51800.
  struct Case {
    int level;
    bool unlimited;
    int stored;  // "UpgradePrice1"; -1 = absent
    int price;
  } cases[] = {
      {1, false, -1, 100},
      {2, false, -1, 300},
      {19, false, -1, 30000},
      {20, false, -1, 30000},
      {35, false, 9999, 30000},
      {19, true, 5000, 30000},
      {20, true, 36000, 36000},
      {27, true, 51800, 51800},
      // Unlimited upgrades with nothing stored: the last table price grown once per level from 20
      // (30000 -> 36000 at 20 ... 74500 at 24), never 0.
      {20, true, -1, 36000},
      {24, true, -1, 74500},
      // A damaged save: a level below 1 prices as level 1, a stored price of 0 or below as if
      // nothing were stored.
      {0, false, -1, 100},
      {-4, false, -1, 100},
      {22, true, -700, 51800},
      {21, true, 0, 43200},
  };
  for (const Case& c : cases) {
    rc->unlimitedUpgrade = c.unlimited;
    PrefKeys::UpgradePrice(1).Delete();
    // Only -1 means absent. The damaged values 0 and -700 are really written, so that the price
    // rule meets them in the store.
    if (c.stored >= 0 || c.stored < -1) PrefKeys::UpgradePrice(1).Set(c.stored);
    EXPECT_EQ(upgrades->UpdateUpgradePrice(c.level, 1), c.price) << "level " << c.level;
    // The call also leaves its result in moneyVal, the working price, which therefore belongs to
    // whichever upgrade was priced last.
    EXPECT_EQ(upgrades->moneyVal, c.price);
  }
}

TEST_F(UpgradePriceTest, NineteenToTwentyStoresTheGrownPriceAndKeepsGrowing) {
  rc->unlimitedUpgrade = true;
  SetLevel(0, 19);
  // Exactly the three prices to be paid, at levels 19, 20 and 21, so a wrong price at any step
  // leaves a balance other than 0 or stops the buying.
  SetGold(30000 + 36000 + 43200);
  upgrades->UpgradeCar(0);
  EXPECT_EQ(Level(0), 20);
  EXPECT_EQ(PrefKeys::UpgradePrice(0).Get(), 36000);
  EXPECT_EQ(Price(0), "36000");
  EXPECT_EQ(LevelLabel(0), "20");

  upgrades->UpgradeCar(0);
  EXPECT_EQ(PrefKeys::UpgradePrice(0).Get(), 43200);
  upgrades->UpgradeCar(0);
  EXPECT_EQ(Level(0), 22);
  EXPECT_EQ(Gold(), 0);
  EXPECT_EQ(PrefKeys::UpgradePrice(0).Get(), 51800);
  // The other upgrades keep their own prices.
  EXPECT_FALSE(PrefKeys::UpgradePrice(1).Exists());
}

TEST_F(UpgradePriceTest, FixedPriceAfterTwentyStoresThePricePaid) {
  rc->unlimitedUpgrade = true;
  rc->isUpgradePriceFixAfter20 = true;
  SetLevel(1, 19);
  // Twice 30000: with the fixed price, level 20 costs the same as level 19.
  SetGold(60000);
  upgrades->UpgradeCar(1);
  EXPECT_EQ(PrefKeys::UpgradePrice(1).Get(), 30000);
  upgrades->UpgradeCar(1);
  EXPECT_EQ(Level(1), 21);
  EXPECT_EQ(Gold(), 0);
  EXPECT_EQ(PrefKeys::UpgradePrice(1).Get(), 30000);
}

TEST_F(UpgradePriceTest, UnlimitedUpgradePastTwentyWithoutStoredPriceIsNeverFree) {
  struct Case {
    bool fixed;
    // At level 24 the grown price is 74500, and a fifth more gives the 89400 stored for level 25.
    // With the fixed price both stay at the table's last 30000.
    int paid, storedNext;
  } cases[] = {{false, 74500, 89400}, {true, 30000, 30000}};
  for (const Case& c : cases) {
    rc->unlimitedUpgrade = true;
    rc->isUpgradePriceFixAfter20 = c.fixed;
    SetLevel(2, 24);
    PrefKeys::UpgradePrice(2).Delete();
    SetGold(200000);
    upgrades->UpgradeCar(2);
    EXPECT_EQ(Level(2), 25) << "fixed " << c.fixed;
    EXPECT_EQ(Gold(), 200000 - c.paid) << "fixed " << c.fixed;
    EXPECT_EQ(PrefKeys::UpgradePrice(2).Get(), c.storedNext) << "fixed " << c.fixed;
    EXPECT_EQ(Price(2), std::to_string(c.storedNext));
  }
  // A level far past any real play saturates instead of looping or overflowing.
  rc->isUpgradePriceFixAfter20 = false;
  PrefKeys::UpgradePrice(0).Delete();
  // Unlimited upgrades are still on here, so this level takes the growing branch and has to stop
  // at the largest int.
  EXPECT_EQ(upgrades->UpdateUpgradePrice(INT_MAX, 0), INT_MAX);
}

TEST_F(UpgradePriceTest, WithoutUnlimitedUpgradesNoPriceIsStored) {
  SetLevel(0, 19);
  SetGold(30000);
  upgrades->UpgradeCar(0);
  EXPECT_EQ(Level(0), 20);
  EXPECT_FALSE(PrefKeys::UpgradePrice(0).Exists());
}

TEST_F(UpgradePriceTest, GrownPriceCutsToHundredsAndNeverOverflows) {
  EXPECT_EQ(UpgradeSystem::GrownPrice(30000), 36000);
  EXPECT_EQ(UpgradeSystem::GrownPrice(36000), 43200);
  // 43200 and a fifth more is 51840, cut down to 51800. The cut carries into the next step, so
  // growing in one go from 30000 would give other prices.
  EXPECT_EQ(UpgradeSystem::GrownPrice(43200), 51800);
  // A fifth more would be 2400000000, which an int cannot hold, so the result stays at INT_MAX.
  EXPECT_EQ(UpgradeSystem::GrownPrice(2000000000), INT_MAX);
  EXPECT_EQ(UpgradeSystem::GrownPrice(INT_MAX), INT_MAX);
}

TEST_F(UpgradePriceTest, RemotePriceListReplacesTheTableOnlyWhenItIsAList) {
  const std::vector<int> defaults = UpgradeSystem::DefaultPrices();
  std::vector<int> longList;
  std::string longText;
  for (int k = 0; k < 22; ++k) {
    longList.push_back(1000 + k);
    longText += (k ? "*" : "") + std::to_string(1000 + k);
  }
  std::vector<int> shortList = defaults;
  shortList[0] = 200;
  shortList[1] = 400;
  std::vector<int> mixed = defaults;
  mixed[0] = 150;
  mixed[2] = 900;
  // Of the 22 items sent, 1000 to 1018 are expected in the table.
  longList.resize(19);

  struct Case {
    std::string text;
    std::vector<int> table;
  } cases[] = {
      {"", defaults},          {"500", defaults},     // no '*': not a list
      {"abc", defaults},       {longText, longList},  // items past the 19th are ignored
      {"200*400", shortList},                         // a short list keeps the rest
      {"150*x*900*-5", mixed},                        // bad and negative items keep theirs
  };
  for (const Case& c : cases) {
    // Put back before each case, because skipped items keep what the table held before, which
    // would otherwise be the previous case's prices.
    upgrades->goldUpgradeAmounts = defaults;
    upgrades->SetDefaults(c.text);
    EXPECT_EQ(upgrades->goldUpgradeAmounts, c.table) << '"' << c.text << '"';
  }
}

TEST_F(UpgradePriceTest, SetDefaultsRefreshesTheButtons) {
  SetGold(5000);
  // No refresh is called by the test: SetDefaults has to redraw the labels itself. All upgrades
  // are at level 1, so they show the first item.
  upgrades->SetDefaults("250*600");
  EXPECT_EQ(Price(0), "250");
  EXPECT_EQ(Price(2), "250");
}

TEST_F(UpgradePriceTest, EarningStepByNewLevel) {
  // The level is the one just reached: up to 5 takes the first item, 6 to 10 the second, 11 and
  // above the third.
  struct Case {
    std::string list;
    int level, step;
  } cases[] = {
      {"10*25*50", 2, 10},
      {"10*25*50", 5, 10},
      {"10*25*50", 6, 25},
      {"10*25*50", 10, 25},
      {"10*25*50", 11, 50},
      {"10*25*50", 40, 50},
      {"1*2*3", 7, 2},
      // Missing or bad items fall back to the default list's.
      {"7", 6, 25},
      {"", 11, 50},
      {"5*x*9", 8, 25},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UpgradeSystem::EarningStep(c.list, c.level), c.step) << c.list << " level " << c.level;
}
