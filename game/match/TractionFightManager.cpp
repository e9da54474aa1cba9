#include "game/match/TractionFightManager.h"

#include "game/core/GameManager.h"
#include "game/modes/SpecialLevelController.h"

void TractionFightManager::Awake() {
  Instance = this;
  if (GameManager::Instance) isChestLevel = GameManager::Instance->isChestLevel;
  if (SpecialLevelController::instance) {
    isWreckingBallLevel = SpecialLevelController::instance->isSpecial_0;
    isGateSharedLevel = SpecialLevelController::instance->isSpecial_1;
  }
}

void TractionFightManager::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void TractionFightManager::StartTractionSystem() { isTractionStarted = true; }
