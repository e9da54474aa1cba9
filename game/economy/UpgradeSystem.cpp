/*
 * Prices and sells car upgrades for coins or, when the coins fall short, for a rewarded ad.
 * UpgradeCar reads the stored level, has UpdateUpgradePrice put the current price in moneyVal, and
 * CalculateUpgradePrice then derives the next stored price from that field, so the two must run in
 * this order for the same upgrade. Levels, coins, bonus and the grown prices beyond the table live
 * in preferences. The ad route ends in UpgradeRewardedCallBack, which grants the level without
 * taking coins.
 */
#include "game/economy/UpgradeSystem.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/UpgradeLinks.h"
#include "game/levels/BossFightManager.h"
#include "game/match/TractionFightManager.h"
#include "game/services/GameServices.h"
#include "game/services/SFXMenager.h"
#include "game/services/TavikGamesManager.h"

using namespace engine;

namespace {

const RemoteConfigManager* Rc() { return RemoteConfigManager::Instance.get(); }
bool Unlimited() { return Rc() && Rc()->unlimitedUpgrade; }
bool PriceFixAfter20() { return Rc() && Rc()->isUpgradePriceFixAfter20; }
bool AdminMode() { return Rc() && Rc()->isAdminModeOn; }
bool ToyCarLevelEnd() { return Rc() && Rc()->isLevelEndV2Active; }
bool EarnUpgradeActive() { return Rc() && Rc()->isEarnUpgradeActive; }

// GameManager.activeLevel, or the stored level counter before the game manager is up.
int ActiveLevel() { return GameManager::Instance ? GameManager::Instance->activeLevel : PrefKeys::LevelCounter.Get(); }

const char* const kDefaultEarnList = "10*25*50";

template <class T>
T* At(const std::vector<Ref<T>>& list, int i) {
  return (i >= 0 && static_cast<size_t>(i) < list.size()) ? list[static_cast<size_t>(i)].get() : nullptr;
}

}  // namespace

const std::vector<int>& UpgradeSystem::DefaultPrices() {
  // UpdateUpgradePrice indexes this list up to kPriceTableSize - 1 without a size check, so the
  // entries and that constant must change together. The last entry is also the base for growth
  // when no table is set.
  static const std::vector<int> prices = {100,  300,  700,  1500, 1900,  2500,  3000,  3600,  4200, 4800,
                                          5600, 6500, 7500, 9000, 12500, 15000, 18750, 25000, 30000};
  return prices;
}

void UpgradeSystem::Awake() { instance = this; }

void UpgradeSystem::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void UpgradeSystem::Start() {
  if (!EarnUpgradeActive()) {
    if (engine::Button* b = At(upgradeButtons, kEarning)) b->gameObject()->SetActive(false);
    return;
  }
  if (ToyCarLevelEnd()) {
    if (_earnUpgradeDefaultImage) _earnUpgradeDefaultImage->SetActive(false);
    if (_earnUpgradeToBatteryImage) _earnUpgradeToBatteryImage->SetActive(true);
    if (_earnUpgradeTextLocalizer) _earnUpgradeTextLocalizer->SetEnabled(false);
    if (_earnUpgradeText) _earnUpgradeText->text = kBatteryLabel;
  }
}

// ---- prices ----

void UpgradeSystem::SetDefaults(const std::string& defaultPrices) {
  // Text without a '*' is not taken as a list, and the existing table stays.
  if (!defaultPrices.empty() && defaultPrices.find('*') != std::string::npos) {
    const auto items = RemoteConfigManager::SplitList(defaultPrices);
    // Growing the table first makes every index in the loop valid; new slots start at the last
    // default price and keep it when their item is missing or bad.
    if (goldUpgradeAmounts.size() < static_cast<size_t>(kPriceTableSize))
      goldUpgradeAmounts.resize(kPriceTableSize, DefaultPrices().back());
    int kept = 0;
    for (int k = 0; k < kPriceTableSize; ++k) {
      const auto v = static_cast<size_t>(k) < items.size() ? RemoteConfigManager::ParseInt(items[k]) : std::nullopt;
      // A price below 0 would pay the player for upgrading: keep the table's entry instead.
      if (v && *v >= 0) goldUpgradeAmounts[static_cast<size_t>(k)] = *v;
      else ++kept;
    }
    if (kept > 0)
      Debug::LogWarning("\"Upgrade_Prices\" has " + std::to_string(kept) +
                        " missing or malformed prices; keeping the table's prices for them");
  }
  SetActiveUpgrades(0, false);
}

// Returns the price of the step from levelVal to the next level and leaves it in moneyVal. With
// the default prices level 1 reads index 0, 100 coins, and level 3 reads index 2, 700 coins. From
// kPriceTableEndLevel on, the price is the stored one if upgrades are unlimited, otherwise the
// last table entry.
int UpgradeSystem::UpdateUpgradePrice(int levelVal, int upgradeIndex) {
  if (levelVal >= kPriceTableEndLevel && Unlimited()) {
    const PrefKeys::Int stored = PrefKeys::UpgradePrice(upgradeIndex);
    // Nothing stored (a save from before unlimited upgrades, or a level set by hand), or a damaged
    // price: the table's last price grown once for every level from 20 on, as if each step had been
    // bought, so an upgrade never becomes free and 0 is never stored as the next price.
    moneyVal = stored.Exists() && stored.Get() > 0 ? stored.Get() : PriceWithoutStoredPrice(levelVal);
  } else if (goldUpgradeAmounts.empty()) {
    moneyVal = DefaultPrices()[static_cast<size_t>(std::clamp(levelVal - 1, 0, kPriceTableSize - 1))];
  } else if (levelVal >= kPriceTableEndLevel) {
    moneyVal = goldUpgradeAmounts.back();
  } else {
    // A stored level below 1 (a damaged save) prices as level 1.
    const int k = std::clamp(levelVal - 1, 0, static_cast<int>(goldUpgradeAmounts.size()) - 1);
    moneyVal = goldUpgradeAmounts[static_cast<size_t>(k)];
  }
  return moneyVal;
}

int UpgradeSystem::PriceWithoutStoredPrice(int levelVal) const {
  int price = goldUpgradeAmounts.empty() ? DefaultPrices().back() : goldUpgradeAmounts.back();
  if (PriceFixAfter20()) return price;
  // The loop includes both ends: from a last price of 30000, level 20 grows once to 36000 and
  // level 21 twice to 43200.
  for (int l = kPriceTableEndLevel; l <= levelVal; ++l) {
    const int grown = GrownPrice(price);
    if (grown == price) break;  // saturated (or a price too small to grow)
    price = grown;
  }
  return price;
}

int UpgradeSystem::GrownPrice(int price) {
  const int64_t p = price;
  // Adds 20 percent and rounds down to whole hundreds: 43200 becomes 51840, then 51800. A price of
  // 100 gives 120 and falls back to 100. The 64-bit sum cannot overflow before it is capped at the
  // int32 limit.
  const int64_t grown = ((p + p * 20 / 100) / 100) * 100;
  return static_cast<int>(std::min<int64_t>(grown, std::numeric_limits<int32_t>::max()));
}

// levelVal is the level being reached, while moneyVal must still hold the price of the step
// leading to it. Going from 19 to 20 at 30000 stores 36000, or 30000 again when prices are fixed.
void UpgradeSystem::CalculateUpgradePrice(int levelVal, int upgradeIndex) {
  if (levelVal < kPriceTableEndLevel || !Unlimited()) return;
  PrefKeys::UpgradePrice(upgradeIndex).Set(PriceFixAfter20() ? moneyVal : GrownPrice(moneyVal));
}

int UpgradeSystem::EarningStep(const std::string& earnList, int newLevel) {
  static const int kDefaults[3] = {10, 25, 50};
  // Levels up to 5 use the first item, 6 to 10 the second and higher ones the third, so by default
  // reaching level 6 adds 25.
  const int item = newLevel <= 5 ? 0 : (newLevel <= 10 ? 1 : 2);
  return RemoteConfigManager::ListInt(earnList, item, -1, kDefaults[item], "Earning_Upgrade_Multiplier");
}

// ---- purchases ----

void UpgradeSystem::SendUpgradeEvent(const char* name, int newLevel) {
  platform::AnalyticsParams params;
  params.Set("Upgrade_Level", newLevel);
  if (auto* analytics = GameServices::Get().analytics.get()) analytics->Event(name, ActiveLevel() + 1, params);
}

void UpgradeSystem::UpgradeCar(int upgradeIndex) {
  if (upgradeIndex < 0 || upgradeIndex >= kUpgradeCount) return;
  const int i = upgradeIndex;
  const int level = PrefKeys::UpgradeLevel(i).Get();
  const int price = UpdateUpgradePrice(level, i);
  int gold = PrefKeys::GoldCounter.Get();
  const bool admin = AdminMode();

  if (admin || gold >= price) {
    const int next = level + 1;
    CalculateUpgradePrice(next, i);
    // Admin mode buys at 0 even with too few coins, and the transaction below then reports 0
    // taken.
    const int taken = admin ? 0 : price;
    gold -= taken;
    // The coins first: a crash between the two writes must never leave a paid-for level unpaid.
    PrefKeys::GoldCounter.Set(gold);
    PrefKeys::UpgradeLevel(i).Set(next);
    if (auto* analytics = GameServices::Get().analytics.get())
      analytics->Transaction(platform::kMoneyCurrency, ActiveLevel() + 1, -static_cast<long long>(taken), gold,
                             "upgrade" + std::to_string(i) + "_price");
    switch (i) {
      case kStrength:
        AnimateUpgradeParticle(upgradeParticlePosTorque.get());
        SendUpgradeEvent("Strength_upgrade", next);
        if (SFXMenager::instance) SFXMenager::instance->PlayEngineSound();
        break;
      case kChain:
        AnimateUpgradeParticle(upgradeParticlePosChain.get());
        SendUpgradeEvent("Chain_upgrade", next);
        if (SFXMenager::instance) SFXMenager::instance->PlayChainSound();
        break;
      default: {
        const std::string earnList = GameManager::Instance ? GameManager::Instance->earnRemoteVal : kDefaultEarnList;
        PrefKeys::Bonus.Set(PrefKeys::Bonus.Get() + EarningStep(earnList, next));
        SendUpgradeEvent(ToyCarLevelEnd() ? "Battery_upgrade" : "Earn_upgrade", next);
        if (SFXMenager::instance) SFXMenager::instance->PlayCoinOnClickSound();
        break;
      }
    }
    UpgradeLinks::UpdateGoldText(true);
    SetActiveUpgrades(i, true);
  } else {
    // The callback receives only the ad's result, so the chosen upgrade has to be remembered here.
    _lastSelectedUpgrade = i;
    if (TavikGamesManager* ads = TavikGamesManager::instance.get()) {
      // These fields are shared with other ad users such as the garage covers, so a leftover
      // message or type must be cleared before showing.
      ads->customMessage.clear();
      ads->RewardedType = TavikGames::RewardedTypes::None;
      Ref<UpgradeSystem> self = this;
      ads->ShowAds(TavikGames::AdvertisingTypes::RewardedAds, [self](int val) {
        if (self) self->UpgradeRewardedCallBack(val);
      });
    }
  }
  if (i == kStrength) UpgradeLinks::RefreshCarStats();
}

// Grants the remembered upgrade when the ad reports 1; any other result changes nothing. moneyVal
// is shared by all upgrades, so it is computed afresh for this one before the next price is
// derived.
void UpgradeSystem::UpgradeRewardedCallBack(int val) {
  if (val != 1) return;
  const int i = _lastSelectedUpgrade;
  if (i < 0 || i >= kUpgradeCount) return;
  if (engine::Button* b = At(upgradeButtons, i)) b->interactable = false;
  PrefKeys::FreeUpgradeWReward(i).Set(1);

  const int level = PrefKeys::UpgradeLevel(i).Get();
  const int next = level + 1;
  // A free level is priced onward like a bought one, from the price of the step just taken, so an
  // unlimited upgrade reaching level 20 this way gets its next price stored instead of reading 0.
  UpdateUpgradePrice(level, i);
  CalculateUpgradePrice(next, i);
  SetFaces(i, true);
  PrefKeys::UpgradeLevel(i).Set(next);
  switch (i) {
    case kEarning: {
      const std::string earnList = GameManager::Instance ? GameManager::Instance->earnRemoteVal : kDefaultEarnList;
      PrefKeys::Bonus.Set(PrefKeys::Bonus.Get() + EarningStep(earnList, next));
      SendUpgradeEvent(ToyCarLevelEnd() ? "RW_Battery_Upgrade" : "RW_Earn_Upgrade", next);
      break;
    }
    case kChain:
      AnimateUpgradeParticle(upgradeParticlePosChain.get());
      SendUpgradeEvent("RW_Chain_Upgrade", next);
      if (SFXMenager::instance) SFXMenager::instance->PlayChainSound();
      break;
    default:
      AnimateUpgradeParticle(upgradeParticlePosTorque.get());
      SendUpgradeEvent("RW_Strength_Upgrade", next);
      if (SFXMenager::instance) SFXMenager::instance->PlayEngineSound();
      break;
  }
  SetActiveUpgrades(i, true);
}

// ---- vehicles and the particle ----

void UpgradeSystem::ApplyUpradesToPlayer() {
  // Match and boss fight are handled separately. The wired test comes first because calling an
  // empty std::function throws; an unwired link and a false result are both just logged.
  if (TractionFightManager::Instance) {
    if (!UpgradeLinks::setMatchVehicleUpgrades || !UpgradeLinks::setMatchVehicleUpgrades())
      Debug::Log(kNoVehicleYetLog);
  }
  if (BossFightManager::Instance) {
    if (!UpgradeLinks::setBossVehicleUpgrades || !UpgradeLinks::setBossVehicleUpgrades()) Debug::Log(kNoVehicleYetLog);
  }
}

void UpgradeSystem::AnimateUpgradeParticle(GameObject* anchor) {
  // tmpActiveLevel counts from 0, so 4 is level 5, the first boss level by this test; there the
  // boss anchor replaces the one passed in, except in runner mode.
  const bool bossLevel = GameManager::Instance && (GameManager::Instance->tmpActiveLevel + 1) % 5 == 0;
  if (bossLevel && !GameManager::IsRunnerMode()) anchor = upgradeParticlePosChainBoss.get();
  if (!anchor || !upgradeParticleObj) return;
  // The copy joins the anchor's parent (the anchors' space), keeps the template's own rotation and
  // stands at the anchor.
  GameObject* particle = Instantiate(upgradeParticleObj, anchor->transform()->parent());
  if (!particle) return;
  particle->transform()->SetPosition(anchor->transform()->position());
  particle->SetActive(true);
  if (engine::Image* image = particle->GetComponent<engine::Image>()) {
    // The tween runs on after this method returns, so its lambdas hold a Ref and check it in case
    // the image is gone.
    Ref<engine::Image> img = image;
    Tween::Fade(
        image, [img] { return img ? img->color : Color::clear(); },
        [img](Color c) {
          if (img) img->color = c;
        },
        0.f, 1.f)
        .SetEase(Ease::OutCubic);
  }
  Ref<GameObject> self = particle;
  // The target is worked out after SetPosition, so the rise starts at the anchor. It lasts one
  // second like the fade, so the particle has faded out by the time it is destroyed.
  Tween::Move(particle->transform(), particle->transform()->position() + Vector3{0.f, 2.f, 0.f}, 1.f)
      .SetEase(Ease::OutCubic)
      .OnComplete([self] {
        if (self) Destroy(self.get());
      });
}
