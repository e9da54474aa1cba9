/*
 * Follows a press on an upgrade button through its outcomes: a purchase with coins, a free level
 * for an ad, or no change. UpgradeCar takes the coins when they suffice, and otherwise remembers
 * the upgrade and asks for an ad, whose answer arrives in UpgradeRewardedCallBack. The tests then
 * compare the preferences, the button faces and the analytics calls. Later ones cover the maximum
 * level, the push to match vehicles, the administrator's downgrade and the strength button's move
 * to another panel.
 */
#include <algorithm>

#include "UpgradeFixture.h"
#include "engine/core/Debug.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CustomUpgradeManager.h"
#include "game/match/TractionFightManager.h"
#include "game/services/ServiceLinks.h"
#include "game/services/TavikGamesManager.h"

using UpgradePurchaseTest = UpgradeFixture;

TEST_F(UpgradePurchaseTest, BuyingWith150CoinsTakes100AndReportsTheTransaction) {
  PrefKeys::LevelCounter.Set(4);
  SetGold(150);
  int goldTexts = 0, carStats = 0;
  // The links keep references to these local counters, and TearDown() clears them before the next
  // test.
  UpgradeLinks::updateGoldText = [&](bool) { ++goldTexts; };
  UpgradeLinks::refreshCarStats = [&] { ++carStats; };

  upgrades->UpgradeCar(0);

  EXPECT_EQ(Gold(), 50);
  EXPECT_EQ(Level(0), 2);
  EXPECT_EQ(upgrades->UpdateUpgradePrice(Level(0), 0), 300);
  EXPECT_EQ(LevelLabel(0), "2");
  // Counted rather than flagged, so that a purchase which refreshes twice fails too.
  EXPECT_EQ(goldTexts, 1);
  EXPECT_EQ(carStats, 1);

  // One drain serves all the checks below. The order matters: the transaction comes first, then
  // the upgrade's own event.
  const auto calls = Analytics();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].value("call", ""), "Transaction");
  EXPECT_EQ(calls[0].value("currency", ""), "money");
  // LevelCounter was set to 4, and the report gives 5. This is the game level, while Upgrade_Level
  // below is the level the upgrade has reached.
  EXPECT_EQ(calls[0].value("level", 0), 5);
  EXPECT_EQ(calls[0].value("change", 0), -100);
  EXPECT_EQ(calls[0].value("balance", 0), 50);
  EXPECT_EQ(calls[0].value("source", ""), "upgrade0_price");
  EXPECT_EQ(calls[1].value("name", ""), "Strength_upgrade");
  EXPECT_EQ(calls[1].value("level", 0), 5);
  EXPECT_EQ(calls[1]["params"].value("Upgrade_Level", 0), 2);
}

TEST_F(UpgradePurchaseTest, EachUpgradeSendsItsEventAndTheEarningOneRaisesBonus) {
  // The bonus step goes by the level reached, not the one left: from 5 the purchase reaches 6 and
  // adds 25, from 10 it reaches 11 and adds 50. The toyCar switch changes only the event name
  // here.
  struct Case {
    int upgrade;
    bool toyCar;
    int from;
    const char* event;
    int bonus;
  } cases[] = {
      {1, false, 1, "Chain_upgrade", 0},  {2, false, 1, "Earn_upgrade", 10},   {2, false, 5, "Earn_upgrade", 25},
      {2, false, 10, "Earn_upgrade", 50}, {2, true, 3, "Battery_upgrade", 10},
  };
  for (const Case& c : cases) {
    rc->isLevelEndV2Active = c.toyCar;
    // The step is added to what is there, so each case starts from 0.
    PrefKeys::Bonus.Set(0);
    SetLevel(c.upgrade, c.from);
    SetGold(100000);
    upgrades->UpgradeCar(c.upgrade);
    EXPECT_EQ(Level(c.upgrade), c.from + 1);
    EXPECT_EQ(PrefKeys::Bonus.Get(), c.bonus) << c.event << " from " << c.from;
    const auto calls = Analytics();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].value("name", ""), c.event);
    EXPECT_EQ(calls[1]["params"].value("Upgrade_Level", 0), c.from + 1);
  }
}

TEST_F(UpgradePurchaseTest, AdministratorModeUpgradesWithoutTakingCoins) {
  rc->isAdminModeOn = true;
  SetGold(40);
  upgrades->UpgradeCar(1);
  EXPECT_EQ(Level(1), 2);
  EXPECT_EQ(Gold(), 40);
  const auto calls = Analytics();
  ASSERT_FALSE(calls.empty());
  // The fallback is -1 because 0 is the expected value: a call without the field would otherwise
  // pass. The transaction is sent even though nothing was taken.
  EXPECT_EQ(calls[0].value("change", -1), 0);
  EXPECT_EQ(calls[0].value("balance", 0), 40);
}

TEST_F(UpgradePurchaseTest, ShortOfCoinsShowsTheAdOfferOnBlue) {
  // Below the 100 that level 1 costs, so no button can be paid for.
  SetGold(50);
  upgrades->SetActiveUpgrades(0, false);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(CoinFace(i));
    EXPECT_TRUE(AdFace(i));
    EXPECT_FALSE(GreyOverlay(i));
    EXPECT_TRUE(Interactable(i));
    EXPECT_EQ(upgrades->allBG[i]->sprite, upgrades->blueBindSprite);
    EXPECT_EQ(upgrades->buttonBgImages[i]->sprite, upgrades->blueButtonSprite);
  }
}

TEST_F(UpgradePurchaseTest, PaidAdGivesOneFreeLevelThenTheButtonGoesGrey) {
  SetGold(50);
  upgrades->SetActiveUpgrades(0, false);
  upgrades->UpgradeCar(1);  // not enough coins: the ad is requested
  EXPECT_EQ(upgrades->_lastSelectedUpgrade, 1);
  EXPECT_EQ(Level(1), 1);
  // Empties the queue, so that the check at the end sees only what the reward sends.
  Analytics();

  // Plays the part of the finished ad. The value 1 means paid, and the upgrade is the one
  // remembered by the press above.
  upgrades->UpgradeRewardedCallBack(1);
  EXPECT_EQ(Level(1), 2);
  EXPECT_EQ(Gold(), 50);
  // The free level is now used up. With 50 coins against a price of 300 the button can offer
  // neither a purchase nor another ad, so it shows its price in grey.
  EXPECT_EQ(PrefKeys::FreeUpgradeWReward(1).Get(), 1);
  EXPECT_FALSE(Interactable(1));
  EXPECT_TRUE(GreyOverlay(1));
  EXPECT_TRUE(CoinFace(1));
  EXPECT_FALSE(AdFace(1));
  EXPECT_EQ(Price(1), "300");
  EXPECT_EQ(upgrades->allBG[1]->sprite, upgrades->grayBindSprite);
  // The other buttons still offer their ad.
  EXPECT_TRUE(AdFace(0));
  EXPECT_TRUE(Interactable(0));

  const auto calls = Analytics();
  ASSERT_EQ(calls.size(), 1u);  // no transaction for a free level
  EXPECT_EQ(calls[0].value("name", ""), "RW_Chain_Upgrade");
  EXPECT_EQ(calls[0]["params"].value("Upgrade_Level", 0), 2);
}

TEST_F(UpgradePurchaseTest, RewardedEarningUpgradeRaisesBonus) {
  rc->isLevelEndV2Active = true;
  SetLevel(2, 5);
  // Nothing is drained between this press and the reward. The single event found below therefore
  // also shows that the press bought nothing and reported nothing.
  upgrades->UpgradeCar(2);
  upgrades->UpgradeRewardedCallBack(1);
  EXPECT_EQ(Level(2), 6);
  EXPECT_EQ(PrefKeys::Bonus.Get(), 25);
  const auto calls = Analytics();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].value("name", ""), "RW_Battery_Upgrade");
}

TEST_F(UpgradePurchaseTest, UnpaidAdChangesNothing) {
  SetGold(50);
  upgrades->SetActiveUpgrades(0, false);
  upgrades->UpgradeCar(0);
  // Only 1 counts as paid. Values on both sides of it make sure the check is not "above 0" or "not
  // 0".
  for (int val : {0, 2, -1, 7}) {
    upgrades->UpgradeRewardedCallBack(val);
    EXPECT_EQ(Level(0), 1);
    EXPECT_EQ(Gold(), 50);
    EXPECT_FALSE(PrefKeys::FreeUpgradeWReward(0).Exists());
    EXPECT_TRUE(AdFace(0));
    EXPECT_TRUE(Interactable(0));
  }
  EXPECT_TRUE(Analytics().empty());
}

TEST_F(UpgradePurchaseTest, RewardWithoutAPendingUpgradeIsIgnored) {
  // No button was pressed before, so there is no remembered upgrade to raise.
  upgrades->UpgradeRewardedCallBack(1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Level(i), 1);
    EXPECT_TRUE(Interactable(i));
  }
}

// A level won through the ad at the 19 -> 20 step is priced onward like a bought one, for every
// upgrade; otherwise the 20th level would read price 0 and stay free for good.
TEST_F(UpgradePurchaseTest, FreeTwentiethLevelStoresTheNextPrice) {
  rc->unlimitedUpgrade = true;
  for (bool fixed : {false, true}) {
    rc->isUpgradePriceFixAfter20 = fixed;
    for (int i = 0; i < 3; ++i) {
      SetLevel(i, 19);
      // The second round, with the fixed price, would otherwise find the price and the used-up
      // free level of the first.
      PrefKeys::UpgradePrice(i).Delete();
      PrefKeys::FreeUpgradeWReward(i).Set(0);
      SetGold(10);
      // In the first round upgrade 2 is still at level 1, so for upgrade 0 the working price left
      // here is 100. The reward has to price level 19 of the upgrade it raises, 30000, before
      // growing it to 36000.
      upgrades->SetActiveUpgrades(0, false);  // leaves the working price at upgrade 2's
      upgrades->UpgradeCar(i);
      // A refresh between the request and the reward overwrites the working price once more, so a
      // price remembered from the press cannot hide a mistake.
      upgrades->SetActiveUpgrades(0, false);
      upgrades->UpgradeRewardedCallBack(1);
      EXPECT_EQ(Level(i), 20);
      EXPECT_EQ(PrefKeys::UpgradePrice(i).Get(), fixed ? 30000 : 36000) << "upgrade " << i;
      EXPECT_EQ(upgrades->UpdateUpgradePrice(20, i), fixed ? 30000 : 36000);
    }
  }
}

TEST_F(UpgradePurchaseTest, AdRequestGoesThroughTheAdsHub) {
  // With the hub in the scene the press alone must raise the level: this test never calls the
  // reward callback itself.
  engine::GameObject::Create("TavikGamesManager")->AddComponent<TavikGamesManager>();
  PrefKeys::AdsStatus.Set(1);  // ads switched off in the administrator mode: every request pays at once
  ServiceLinks::isAdminModeOn = [] { return true; };
  SetGold(0);
  upgrades->UpgradeCar(0);
  EXPECT_EQ(Level(0), 2);
  // Tells the ad path from a purchase or an administrator's upgrade, which would also reach level
  // 2.
  EXPECT_EQ(PrefKeys::FreeUpgradeWReward(0).Get(), 1);
  EXPECT_EQ(TavikGamesManager::instance->RewardedType, TavikGames::RewardedTypes::None);
}

TEST_F(UpgradePurchaseTest, MaxWithoutUnlimitedUpgrades) {
  // Even with no coins, a button at the maximum offers no ad.
  SetGold(0);
  SetLevel(0, 20);
  SetLevel(1, 22);
  upgrades->SetActiveUpgrades(0, false);
  for (int i : {0, 1}) {
    EXPECT_EQ(Price(i), "MAX");
    EXPECT_TRUE(CoinFace(i));
    EXPECT_FALSE(AdFace(i));
    EXPECT_FALSE(Interactable(i));
    EXPECT_TRUE(GreyOverlay(i));
  }
  EXPECT_EQ(LevelLabel(1), "22");

  // A scene that greys out later leaves "MAX" buttons interactable until then.
  upgrades->maxUpgradeLevel = 25;
  SetLevel(2, 21);
  upgrades->CustomSetActiveUpgrades(2);
  EXPECT_EQ(Price(2), "MAX");
  EXPECT_TRUE(Interactable(2));
  EXPECT_FALSE(GreyOverlay(2));
}

TEST_F(UpgradePurchaseTest, UnlimitedUpgradesPriceOnPastTwenty) {
  rc->unlimitedUpgrade = true;
  SetLevel(0, 20);
  PrefKeys::UpgradePrice(0).Set(36000);
  SetGold(40000);
  upgrades->SetActiveUpgrades(0, false);
  EXPECT_EQ(Price(0), "36000");
  EXPECT_TRUE(Interactable(0));
  EXPECT_FALSE(GreyOverlay(0));
}

TEST_F(UpgradePurchaseTest, AnimatedRefreshResetsTheLabelScales) {
  SetGold(1000);
  // Values unlike the expected ones, so a refresh that left the scales alone would fail. No frame
  // runs before the checks, which therefore see what the refresh sets at once.
  upgrades->moneyText[1]->transform()->SetLocalScale({0.9f, 0.9f, 0.9f});
  upgrades->lvlText[1]->transform()->SetLocalScale({1.3f, 1.3f, 1.3f});
  upgrades->UpgradeCar(1);
  EXPECT_FLOAT_EQ(upgrades->moneyText[1]->transform()->localScale().x, 0.5f);
  EXPECT_FLOAT_EQ(upgrades->lvlText[1]->transform()->localScale().x, 1.f);
}

TEST_F(UpgradePurchaseTest, PaymentElsewhereTurnsTheButtonBackToItsPrice) {
  SetGold(0);
  upgrades->SetActiveUpgrades(0, false);
  ASSERT_TRUE(AdFace(0));
  // The coins change behind the panel's back. The button keeps its ad face until the next call
  // prices it again.
  SetGold(500);
  upgrades->UpdateUpgradeButtonPrices(0, true);
  EXPECT_TRUE(CoinFace(0));
  EXPECT_FALSE(AdFace(0));
  EXPECT_EQ(Price(0), "100");
  EXPECT_TRUE(upgrades->_maskOnStrengthButton->activeSelf());
  EXPECT_TRUE(upgrades->_strengthButtonAnimation.IsActive());
}

TEST_F(UpgradePurchaseTest, PushToVehiclesLogsWhenNoneIsThereYet) {
  engine::GameObject::Create("tractionRaceManager")->AddComponent<TractionFightManager>();
  std::vector<std::string> logs;
  const int id = engine::Debug::AddListener([&](engine::LogLevel, const std::string& m) { logs.push_back(m); });
  // No vehicle link is set yet, so this push has nobody to take it and must log.
  upgrades->ApplyUpradesToPlayer();
  int pushed = 0;
  // Returning true reports that a vehicle took the upgrades, so the second push adds no log line
  // and the count stays at 1.
  UpgradeLinks::setMatchVehicleUpgrades = [&] { return ++pushed > 0; };
  upgrades->ApplyUpradesToPlayer();
  // The listener writes into the local list, so it has to be gone before the test returns.
  engine::Debug::RemoveListener(id);
  EXPECT_EQ(std::count(logs.begin(), logs.end(), std::string(UpgradeSystem::kNoVehicleYetLog)), 1);
  EXPECT_EQ(pushed, 1);
}

TEST_F(UpgradePurchaseTest, AdministratorDowngrade) {
  auto* admin = engine::GameObject::Create("CustomUpgradeManager")->AddComponent<CustomUpgradeManager>();
  engine::GameObject::Create("tractionRaceManager")->AddComponent<TractionFightManager>();
  std::vector<int> custom;
  UpgradeLinks::setMatchCustomUpgrade = [&](int u) {
    custom.push_back(u);
    return true;
  };

  admin->Downgrade(0);  // level 1 stays
  EXPECT_EQ(Level(0), 1);
  // At level 1 there is nothing to take away, and the match vehicle is not told either.
  EXPECT_TRUE(custom.empty());

  SetGold(0);
  SetLevel(1, 4);
  // With no coins and the free level used, the button starts out grey. The downgrade must still
  // work and redraw the label.
  PrefKeys::FreeUpgradeWReward(1).Set(1);
  upgrades->SetActiveUpgrades(1, false);
  ASSERT_FALSE(Interactable(1));
  admin->Downgrade(1);
  EXPECT_EQ(Level(1), 3);
  EXPECT_EQ(LevelLabel(1), "3");
  EXPECT_EQ(custom, std::vector<int>{1});
}

TEST_F(UpgradePurchaseTest, EarningButtonFaceAtTheFirstFrame) {
  struct Case {
    bool earnActive, toyCar;
    bool buttonShown, batteryShown;
    const char* title;
  } cases[] = {
      {false, true, false, false, "EARNING"},
      {true, false, true, false, "EARNING"},
      {true, true, true, true, "BATTERY"},
  };
  for (const Case& c : cases) {
    // The face is chosen on the first frame, so each case needs a newly built panel. The fixture's
    // own TearDown() cleans up after the last one.
    TearDown();
    SetUp();
    // Set before the tick, since that frame reads the switches. The battery face needs both of
    // them: the toy car alone leaves the button hidden and the title at "EARNING".
    rc->isEarnUpgradeActive = c.earnActive;
    rc->isLevelEndV2Active = c.toyCar;
    engine::Engine::Tick(1.0 / 60);
    EXPECT_EQ(upgrades->upgradeButtons[2]->gameObject()->activeSelf(), c.buttonShown);
    EXPECT_EQ(upgrades->_earnUpgradeToBatteryImage->activeSelf(), c.batteryShown);
    EXPECT_EQ(upgrades->_earnUpgradeDefaultImage->activeSelf(), !c.batteryShown);
    EXPECT_EQ(upgrades->_earnUpgradeText->text, c.title);
  }
}

TEST_F(UpgradePurchaseTest, ClickingAButtonUpdatesLevelAndBalanceAtOnce) {
  rc->isEarnUpgradeActive = true;
  SetGold(450);
  // The first frame brings up the earning button and writes the balance label. The press below
  // needs the first, the check of 450 the second.
  engine::Engine::Tick(1.0 / 60);
  engine::GameObject* balanceObj = engine::GameObject::Find("coinBalanceText");
  engine::GameObject* buttonObj = engine::GameObject::Find("upgradeButtons[2]");
  ASSERT_TRUE(balanceObj && buttonObj);
  auto* balance = balanceObj->GetComponent<engine::Text>();
  EXPECT_EQ(balance->text, "450");
  ASSERT_TRUE(buttonObj->GetComponent<engine::Button>()->Press());
  engine::Engine::Tick(1.0 / 60);
  EXPECT_EQ(Level(2), 2);
  // 450 less the first price of 100. The next label shows 300, the price at level 2.
  EXPECT_EQ(balance->text, "350");
  EXPECT_EQ(engine::GameObject::Find("lvlText[2]")->GetComponent<engine::Text>()->text, "2");
  EXPECT_EQ(engine::GameObject::Find("moneyText[2]")->GetComponent<engine::Text>()->text, "300");
}

TEST_F(UpgradePurchaseTest, StrengthButtonMovesIntoTheGridOfAnotherPanel) {
  engine::GameObject* target = engine::GameObject::Create("_levelEndStrengthButtonParent", canvas->transform());
  target->AddComponent<engine::RectTransform>();
  auto* grid = target->AddComponent<engine::GridLayoutGroup>();
  upgrades->UpdateStrengthButtonToCustomPanel(target);
  engine::Transform* t = upgrades->upgradeButtons[0]->transform();
  EXPECT_EQ(t->parent(), target->transform());
  // The target's grid is resized to suit the button, so the caller need not prepare the cell size.
  EXPECT_FLOAT_EQ(grid->cellSize.x, 300.f);
  EXPECT_FLOAT_EQ(t->localScale().z, 0.f);
  EXPECT_TRUE(upgrades->_maskOnStrengthButton->activeSelf());
  EXPECT_TRUE(upgrades->_strengthButtonAnimation.IsActive());

  // Switched off by hand, so the last check can show that moving the button home does not switch
  // it on again.
  upgrades->_maskOnStrengthButton->SetActive(false);
  upgrades->UpdateStrengthButtonParent();
  EXPECT_EQ(t->parent(), upgrades->_strengthButtonParent->transform());
  EXPECT_FALSE(upgrades->_maskOnStrengthButton->activeSelf());
}
