#include "game/scene/UpgradeLinksWiring.h"

#include "game/economy/UpgradeLinks.h"
#include "game/match/TractionFightManager.h"
#include "game/match/cars/TractionSystemController.h"
#include "game/ui/UIManager.h"

namespace {
TractionSystemController* MatchPlayer() {
  TractionFightManager* m = TractionFightManager::Instance.get();
  return m ? m->activePlayerTractionSystem.get() : nullptr;
}
}  // namespace

void UpgradeLinksWiring::Wire() {
  UpgradeLinks::updateGoldText = [](bool animate) {
    if (UIManager* ui = UIManager::Instance.get()) ui->UpdateGoldText(animate);
  };
  UpgradeLinks::upgradeChainVisuals = [] {
    if (TractionFightManager* m = TractionFightManager::Instance.get()) m->UpgradeChainVisuals();
  };
  UpgradeLinks::setMatchVehicleUpgrades = [] {
    TractionSystemController* player = MatchPlayer();
    if (!player) return false;
    player->SetVehicleUpgrades();
    return true;
  };
  UpgradeLinks::setMatchCustomUpgrade = [](int upgrade) {
    TractionSystemController* player = MatchPlayer();
    if (!player) return false;
    player->SetCustomUpgrade(upgrade);
    return true;
  };
  // The garage's car stats are wired with the garage, the boss fight's player car by the boss
  // level's templates (until then the boss link reads as "no vehicle yet").
  UpgradeLinks::refreshCarStats = nullptr;
  UpgradeLinks::setBossVehicleUpgrades = nullptr;
  UpgradeLinks::setBossCustomVehicleUpgrades = nullptr;
}
