#pragma once
#include <functional>

// What the upgrade shop tells the rest of the game after a purchase. The receivers sit in other
// subsystems (the result screens, the garage, the match and boss vehicles); each
// wires its link when its manager wakes. An unwired link does nothing; an unwired vehicle link
// counts as "no active player vehicle yet".
struct UpgradeLinks {
  // UIManager.UpdateGoldText(animate).
  static inline std::function<void(bool)> updateGoldText;
  // GarageSystem.RefreshCarStats().
  static inline std::function<void()> refreshCarStats;
  // TractionFightManager.UpgradeChainVisuals().
  static inline std::function<void()> upgradeChainVisuals;
  // SetVehicleUpgrades() on the match's / boss fight's active player vehicle; false when there is
  // none yet.
  static inline std::function<bool()> setMatchVehicleUpgrades;
  static inline std::function<bool()> setBossVehicleUpgrades;
  // The administrator downgrade: SetCustomUpgrade(u) on the match's active player vehicle and
  // SetCustomVehicleUpgrades(true) on the boss fight's; false when there is none.
  static inline std::function<bool(int)> setMatchCustomUpgrade;
  static inline std::function<bool(bool)> setBossCustomVehicleUpgrades;

  static void UpdateGoldText(bool animate) {
    if (updateGoldText) updateGoldText(animate);
  }
  static void RefreshCarStats() {
    if (refreshCarStats) refreshCarStats();
  }
  static void UpgradeChainVisuals() {
    if (upgradeChainVisuals) upgradeChainVisuals();
  }

  // Unwires everything (tests).
  static void Clear() {
    updateGoldText = nullptr;
    refreshCarStats = nullptr;
    upgradeChainVisuals = nullptr;
    setMatchVehicleUpgrades = nullptr;
    setBossVehicleUpgrades = nullptr;
    setMatchCustomUpgrade = nullptr;
    setBossCustomVehicleUpgrades = nullptr;
  }
};
