#include "game/economy/UpgradeSystem.h"

void UpgradeSystem::UpdateStrengthButtonToCustomPanel(engine::GameObject* parent) {
  if (!parent || upgradeButtons.empty() || !upgradeButtons[0]) return;
  upgradeButtons[0]->transform()->SetParent(parent->transform(), false);
}
