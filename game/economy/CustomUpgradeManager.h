#pragma once
#include <string>

#include "engine/core/Component.h"

// The administrator upgrade panel's companion: lowers an upgrade level again and lets the buttons
// and the player's vehicles follow.
class CustomUpgradeManager : public engine::Component {
 public:
  std::string _lastUpgradelevelID;  // the key last touched
  int _lastLevelVal = 0;            // the level computed last

  // Lowers upgrade i by one level; level 1 stays.
  void Downgrade(int upgradeIndex);
  // Refreshes the upgrade buttons (button i animated) and pushes the change to the vehicles.
  void ActiveUpgrades(int upgradeIndex);
  void ApplyUpgrades(int upgradeIndex);
};
