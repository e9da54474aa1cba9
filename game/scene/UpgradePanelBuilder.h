#pragma once
#include "engine/core/GameObject.h"

class UpgradeSystem;

// Builds the upgrade panel of the start screen: three upgrade buttons (level, price or "MAX",
// the rewarded offer, the grey overlay, icon and title), wired to `upgrades` and clicking into
// UpgradeSystem::UpgradeCar, and the coin balance label under `moneyPanel`.
//
// Object names follow the fields: "upgradeButtons[i]", "moneyText[i]", "lvlText[i]",
// "upgradeMoneyButtons[i]", "upgradeVideoButtons[i]", "grayFilterObjects[i]", "allBG[i]",
// "buttonBgImages[i]", and "_maskOnStrengthButton", "_strengthButtonParent",
// "_earnUpgradeDefaultImage", "_earnUpgradeToBatteryImage", "_earnUpgradeText",
// "upgradeParticlePosTorque", "upgradeParticlePosChain", "upgradeParticlePosChainBoss";
// the balance label is "coinBalanceText".
class UpgradePanelBuilder {
 public:
  static constexpr const char* kParticleTemplate = "upgradeParticleObj";
  static void Build(UpgradeSystem* upgrades, engine::GameObject* panel, engine::GameObject* moneyPanel);
};
