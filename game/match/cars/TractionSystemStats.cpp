// The player's car: torque and chain resistance from the upgrade levels, and the garage parts.
#include <algorithm>
#include <array>

#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/match/chain/ChainRope.h"
#include "game/match/MatchLists.h"
#include "game/match/MatchSeams.h"
#include "game/match/MatchTables.h"
#include "game/match/cars/PlayerUpgradedBoost.h"
#include "game/match/TractionFightManager.h"
#include "game/match/cars/TractionStats.h"
#include "game/match/cars/TractionSystemController.h"
#include "engine/vehicle/CarController.h"
#include "game/services/GameServices.h"

using namespace engine;

namespace {
const RemoteConfigManager* Rc() { return RemoteConfigManager::Instance.get(); }

// Remote values arrive as text. An unreadable one becomes 0, and a frequency of 0 makes Steps
// return 0, so the fix mode then adds nothing.
int ToInt(const std::string& text, int fallback = 0) {
  int v = 0;
  return MatchLists::ToInt(text, v) ? v : fallback;
}

TractionStats::FixMode StrengthFix() {
  const RemoteConfigManager* rc = Rc();
  // Without a config the fix mode is off. Strength and chain share the switch and the frequency
  // and differ in the rate per step.
  if (!rc) return {};
  return {rc->isUpgradeFixModeOn, ToInt(rc->upgradeFixLevelFrequency),
          ToInt(rc->additionalStrengthUpgradeValueAfter20Lvl)};
}

TractionStats::FixMode ChainFix() {
  const RemoteConfigManager* rc = Rc();
  if (!rc) return {};
  return {rc->isUpgradeFixModeOn, ToInt(rc->upgradeFixLevelFrequency),
          ToInt(rc->additionalChainUpgradeValueAfter20Lvl)};
}

TractionStats::Factors StrengthFactors() {
  const GameManager* gm = GameManager::Instance.get();
  return TractionStats::ParseFactors(gm ? gm->strengthRemoteVal : "5*5*5", {5, 5, 5});
}

TractionStats::Factors ChainFactors() {
  const GameManager* gm = GameManager::Instance.get();
  // With the default 25*6*3 level 3 is worth 3 * 25 = 75, level 8 is worth 8 * 6 = 48 and level 12
  // is worth 12 * 3 = 36.
  return TractionStats::ParseFactors(gm ? gm->chainRemoteVal : "25*6*3", {25, 6, 3});
}

// Sum of i * k(i) over from..to, and the level applied last becomes `to`.
int64_t Specs(int from, int to, const TractionStats::Factors& f, const TractionStats::FixMode& fix, int& previous) {
  const int64_t sum = TractionStats::RangeSum(from, to, f, fix);
  // Written even when the range is empty and the sum 0, so the level counts as applied either way.
  previous = to;
  return sum;
}

bool StreakMode() {
  const RemoteConfigManager* rc = Rc();
  // The counter is one behind the configured number: a start level of 10 takes effect once the
  // counter reads 9.
  return rc && rc->chainConsecutivePassFailMode && PrefKeys::LevelCounter.Get() + 1 >= rc->consecutiveModeStartLevel;
}
}  // namespace

// Assigns the base resistance instead of adding to it, so upgrade amounts already in
// chainResistance are lost here. A caller that wants them has to add them again, as
// SetVehicleUpgrades does in streak mode.
void TractionSystemController::CalculateChainValues() {
  const GameManager* gm = GameManager::Instance.get();
  const RemoteConfigManager* rc = Rc();
  // Two counters are at work: t picks the list entry, and n drives the growth once t has reached
  // 50.
  const int t = gm ? gm->tmpActiveLevel : 0;
  const int n = PrefKeys::LevelCounter.Get();
  std::array<std::vector<int>, 5> lists;
  // Without a GameManager all five lists are this one, so levels 0, 10, 20, 30 and 40 start from
  // 13500 and the others from 10000.
  const std::string defaults = "13500*10000*10000*10000*10000*10000*10000*10000*10000*10000";
  const std::string* src[5] = {
      gm ? &gm->tearResistanceRemote_10 : &defaults, gm ? &gm->tearResistanceRemote_20 : &defaults,
      gm ? &gm->tearResistanceRemote_30 : &defaults, gm ? &gm->tearResistanceRemote_40 : &defaults,
      gm ? &gm->tearResistanceRemote_50 : &defaults};
  for (size_t i = 0; i < 5; ++i) lists[i] = MatchLists::ParseInts(*src[i]);
  const bool fixOn = rc && rc->isUpgradeFixModeOn;
  float r = TractionStats::BaseResistance(t, n, lists, fixOn, rc ? ToInt(rc->upgradeFixLevelFrequency) : 0,
                                          rc ? ToInt(rc->additionalChainAfter50Lvl) : 0);
  if (StreakMode()) {
    _bonusChainFromHardnessMode = PrefKeys::ChainBonusValue.Get();
    r += static_cast<float>(_bonusChainFromHardnessMode);
  }
  // In runner mode the result is dropped and chainResistance keeps its value.
  if (!GameManager::IsRunnerMode()) {
    chainResistance = r;
    if (TractionFightManager* m = TractionFightManager::Instance.get())
      if (ChainRope* main = m->mainChain()) main->SetTearResistance(r);
  }
}

// The first call adds the amounts of levels 1 up to the stored one, and later calls, told apart by
// isStartUpgrade, add just the level stored now. The new level therefore has to be saved before
// the call, and levels have to rise one at a time or the ones in between are left out.
void TractionSystemController::SetVehicleUpgrades() {
  const RemoteConfigManager* rc = Rc();
  const int c = PrefKeys::UpgradeLevel(1).Get();
  const int s = PrefKeys::UpgradeLevel(0).Get();
  // Listeners run before the torque and the resistance change.
  OnUpgradeButtonPress.Invoke();
  const int maxLevel = match_seams::MaxUpgradeLevel();
  const bool unlimited = rc && rc->unlimitedUpgrade;
  const bool newSystem = rc && rc->isNewUpgradeSystemActive;
  const bool runner = GameManager::IsRunnerMode();
  // Chain.
  const int usedChain = (unlimited || runner) ? c : std::clamp(c, 1, maxLevel);
  // With factors 25*6*3 a first call at level 3 adds 25 + 50 + 75 = 150, and the next one at level
  // 4 adds 100. Above the cap a later range is empty: stored level 12 with a maximum of 10 sums
  // from 12 to 10, which is 0.
  int64_t chainInc = 0;
  // In the new system an unchanged level has already been counted, as when only the strength was
  // bought. Runner mode adds no chain amount and leaves previousChainIndex alone.
  if (runner || (isStartUpgrade && newSystem && usedChain == previousChainIndex)) chainInc = 0;
  else chainInc = Specs(isStartUpgrade ? c : 1, usedChain, ChainFactors(), ChainFix(), previousChainIndex);
  if (ChainFix().on && usedChain > 20)
    Debug::Log("chain level " + std::to_string(usedChain) + " factor " +
               std::to_string(TractionStats::Factor(usedChain, ChainFactors(), ChainFix())));
  // Strength.
  const int usedStrength = unlimited ? s : std::clamp(s, 1, maxLevel);
  int64_t strengthInc = 0;
  // The same rule as for the chain, except that runner mode takes part, since torque matters there
  // too.
  if (!(isStartUpgrade && newSystem && usedStrength == previousStrengthIndex))
    strengthInc = Specs(isStartUpgrade ? s : 1, usedStrength, StrengthFactors(), StrengthFix(), previousStrengthIndex);
  CarController* v = vehicle();
  // Adds to the running total, which holds the default torque and all earlier amounts.
  if (v) v->maxEngineTorque += static_cast<float>(strengthInc);
  if (!runner) chainResistance += static_cast<float>(chainInc);
  // Streak mode: the base again with the streak bonus, plus every increment applied so far.
  if (StreakMode()) {
    // The base is assigned afresh on the next line, which wipes out the amount just added along
    // with the earlier ones. This total brings them all back: a base of 10000, a bonus of 500 and
    // 150 from upgrades give 10650.
    _lastChainUpgradeValue += chainInc;
    CalculateChainValues();
    chainResistance += static_cast<float>(_lastChainUpgradeValue);
    const float minChain = static_cast<float>(rc ? ToInt(rc->minChainValue) : 0);
    // The configured minimum lifts a weak chain: with 12000 the 10650 above becomes 12000. An
    // unreadable minimum counts as 0.
    chainResistance = std::clamp(chainResistance, minChain, 1e12f);
  }
  SetCurrentSpoilerType();
  SetCurrentAccessoryType();
  SetCurrentUpgradedEngineType();
  SetHoodStickerType();
  SetDoorStickerType();
  SetCurrentFrontBumperType();
  SetCurrentHornType();
  SetCurrentRoofLightType();
  // Set only now because both ranges above still needed to know whether this was the first call.
  isStartUpgrade = true;
  const float e = chainResistance;
  // CalculateChainValues gave the main chain the base alone; this passes on the total with the
  // upgrades.
  if (!runner)
    if (TractionFightManager* m = TractionFightManager::Instance.get()) m->SetGlobalResistanceOnMultiChain(e);
  platform::AnalyticsParams p;
  p.Set("Car_Name", _carName);
  p.Set("Default_Torque", _defaultTorque);
  p.Set("Upgraded_Torque", v ? v->maxEngineTorque : 0.f);
  p.Set("Chain_Resistance", e);
  const int level = GameManager::Instance ? GameManager::Instance->activeLevel + 1 : 1;
  if (auto* a = GameServices::Get().analytics.get()) a->Event("Player_Car_Status", level, p);
}

// Takes upgrade amounts back out of torque and resistance. It reads the stored levels, so the
// lowered level has to be saved first.
void TractionSystemController::SetCustomUpgrade(int u) {
  const RemoteConfigManager* rc = Rc();
  const int c = PlayerPrefs::GetInt(PrefKeys::UpgradeLevel(1).key, 0);
  const int s = PlayerPrefs::GetInt(PrefKeys::UpgradeLevel(0).key, 0);
  const int maxLevel = match_seams::MaxUpgradeLevel();
  const int usedChain = std::clamp(c, 1, maxLevel), usedStrength = std::clamp(s, 1, maxLevel);
  const bool newSystem = rc && rc->isNewUpgradeSystemActive;
  // -(sum of i * k(i) for i = from + x .. to + x); the level applied last becomes to + x - 1.
  auto custom = [](int from, int to, int x, const TractionStats::Factors& f, const TractionStats::FixMode& fix,
                   int& previous) {
    // Shifting by x = 1 reaches the level just above the stored one, which is the one being given
    // up.
    const int64_t sum = TractionStats::RangeSum(from + x, to + x, f, fix);
    previous = to + x - 1;
    return -sum;
  };
  int64_t chainDec = 0, strengthDec = 0;
  // Only the upgrade whose stored level differs from the applied one changes. Going from chain
  // level 5 to 4 with factor 25 gives -(5 * 25) = -125, and previousChainIndex becomes 4 + 1 - 1 =
  // 4, so a repeated call takes nothing more.
  if (isStartUpgrade && newSystem) {
    chainDec =
        usedChain == previousChainIndex ? 0 : custom(c, usedChain, 1, ChainFactors(), ChainFix(), previousChainIndex);
    strengthDec = usedStrength == previousStrengthIndex
                      ? 0
                      : custom(s, usedStrength, 1, StrengthFactors(), StrengthFix(), previousStrengthIndex);
  } else {
    chainDec =
        custom(isStartUpgrade ? c : 1, usedChain, u == 1 ? 1 : 0, ChainFactors(), ChainFix(), previousChainIndex);
    strengthDec = custom(isStartUpgrade ? s : 1, usedStrength, u == 0 ? 1 : 0, StrengthFactors(), StrengthFix(),
                         previousStrengthIndex);
  }
  // The amounts are already negative, so adding them lowers the values.
  if (CarController* v = vehicle()) v->maxEngineTorque += static_cast<float>(strengthDec);
  chainResistance += static_cast<float>(chainDec);
  SetCurrentSpoilerType();
  SetCurrentAccessoryType();
  SetCurrentUpgradedEngineType();
  SetHoodStickerType();
  SetDoorStickerType();
  isStartUpgrade = true;
  if (!GameManager::IsRunnerMode())
    if (TractionFightManager* m = TractionFightManager::Instance.get())
      m->SetGlobalResistanceOnMultiChain(chainResistance);
}

// ---- shown parts ----

void TractionSystemController::ShowOne(std::vector<Ref<GameObject>>& list, int stored, const char* kind) {
  // Hiding the whole list first leaves at most one part visible, whatever was shown before.
  for (auto& g : list)
    if (g) g->SetActive(false);
  bool pastEnd = false;
  const int i = MatchTables::CosmeticIndex(stored, static_cast<int>(list.size()), &pastEnd);
  if (pastEnd)
    Debug::LogWarning(std::string(kind) + " index " + std::to_string(stored) + " is past the list; showing the last");
  // A negative index means that nothing is shown. The upper end is not tested here, so
  // CosmeticIndex has to stay within the size it was given.
  if (i >= 0 && list[static_cast<size_t>(i)]) list[static_cast<size_t>(i)]->SetActive(true);
}

void TractionSystemController::SetCurrentSpoilerType() {
  ShowOne(spoilerObjects, PrefKeys::ActiveSpoiler.Get(), "spoiler");
}
void TractionSystemController::SetHoodStickerType() {
  ShowOne(hoodObjects, PrefKeys::ActiveHoodSticker.Get(), "hood sticker");
}
void TractionSystemController::SetDoorStickerType() {
  ShowOne(doorObjects, PrefKeys::ActiveDoorSticker.Get(), "door sticker");
}
void TractionSystemController::SetCurrentFrontBumperType() {
  ShowOne(frontBumperObjects, PrefKeys::ActiveFrontBumper.Get(), "front bumper");
}
void TractionSystemController::SetCurrentHornType() { ShowOne(hornObjects, PrefKeys::ActiveHorn.Get(), "horn"); }
void TractionSystemController::SetCurrentRoofLightType() {
  ShowOne(roofLightObjects, PrefKeys::ActiveRoofLight.Get(), "roof light");
}

void TractionSystemController::SetCurrentAccessoryType() {
  for (auto& set : accessoryObjects)
    for (auto& g : set.acessoryList)
      if (g) g->SetActive(false);
  const int stored = PrefKeys::ActiveCosmetic.Get();
  bool pastEnd = false;
  const int i = MatchTables::CosmeticIndex(stored, static_cast<int>(accessoryObjects.size()), &pastEnd);
  if (pastEnd)
    Debug::LogWarning("wheel accessory index " + std::to_string(stored) + " is past the list; showing the last");
  // The loop above has already hidden every set, so leaving here shows none.
  if (i < 0) return;
  for (auto& g : accessoryObjects[static_cast<size_t>(i)].acessoryList) {
    if (!g) {
      Debug::LogWarning("wheel accessory set " + std::to_string(i) + " has a missing part");
      // Parts before the gap stay visible and those after it stay hidden.
      break;
    }
    g->SetActive(true);
  }
}

void TractionSystemController::SetCurrentUpgradedEngineType() {
  // Only a warning: a shorter list still works, because the index is tested against the real size
  // below.
  if (engineUpgradeObjects.size() < 12)
    Debug::LogWarning("car " + _carName + " has " + std::to_string(engineUpgradeObjects.size()) +
                      " engine visuals, not 12");
  for (auto& b : engineUpgradeObjects)
    if (b) b->gameObject()->SetActive(false);
  // The engine visual follows the strength level, while the other parts follow their own stored
  // choice.
  const int s = PrefKeys::UpgradeLevel(0).Get();
  // Stored even when it lies outside the list; SetEngineFlames tests the range again before using
  // it.
  activeEngineUpgradeType = MatchTables::EngineVisualFor(s);
  if (activeEngineUpgradeType < 0 || activeEngineUpgradeType >= static_cast<int>(engineUpgradeObjects.size())) return;
  if (PlayerUpgradedBoost* b = engineUpgradeObjects[static_cast<size_t>(activeEngineUpgradeType)].get()) {
    // The object has to be active before its effects are started.
    b->gameObject()->SetActive(true);
    b->PlaySparkles();
    // Goes straight to the visual, so isEngineFlameOn is unchanged. The next Update without touch
    // shrinks the flames again if the controls are on and nothing else gives gas.
    b->SetEngineFlames(true);
  }
}
