/*
 * Lowers a stored upgrade level and passes the change on. Downgrade writes the level key,
 * ActiveUpgrades refreshes the buttons and the chain visuals, and ApplyUpgrades calls the hooks of
 * the fight managers that exist. In runner mode Downgrade stops after the write.
 */
#include "game/economy/CustomUpgradeManager.h"

#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/economy/UpgradeLinks.h"
#include "game/economy/UpgradeSystem.h"
#include "game/levels/BossFightManager.h"
#include "game/match/TractionFightManager.h"

void CustomUpgradeManager::Downgrade(int upgradeIndex) {
  const PrefKeys::Int key = PrefKeys::UpgradeLevel(upgradeIndex);
  _lastUpgradelevelID = key.key;
  _lastLevelVal = key.Get() - 1;
  // Level 1 gives 0 and leaves before the write, so the stored level stays 1, though both fields
  // above have already changed.
  if (_lastLevelVal <= 0) return;
  key.Set(_lastLevelVal);
  if (!GameManager::IsRunnerMode()) ActiveUpgrades(upgradeIndex);
}

void CustomUpgradeManager::ActiveUpgrades(int upgradeIndex) {
  if (UpgradeSystem::instance) UpgradeSystem::instance->CustomSetActiveUpgrades(upgradeIndex);
  if (upgradeIndex == UpgradeSystem::kChain && !GameManager::IsRunnerMode()) UpgradeLinks::UpgradeChainVisuals();
  ApplyUpgrades(upgradeIndex);
}

void CustomUpgradeManager::ApplyUpgrades(int upgradeIndex) {
  if (TractionFightManager::Instance && UpgradeLinks::setMatchCustomUpgrade)
    UpgradeLinks::setMatchCustomUpgrade(upgradeIndex);
  if (BossFightManager::Instance && upgradeIndex == UpgradeSystem::kStrength &&
      UpgradeLinks::setBossCustomVehicleUpgrades)
    UpgradeLinks::setBossCustomVehicleUpgrades(true);
}
