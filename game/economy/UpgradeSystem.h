#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The three upgrades (strength, chain, earning). Here: the remote price text and the strength
// button move of the first level.
class UpgradeSystem : public engine::Component {
 public:
  static inline engine::Ref<UpgradeSystem> instance;

  std::vector<engine::Ref<engine::GameObject>> upgradeButtons;  // 0 strength, 1 chain, 2 earning
  std::string remotePrices;  // the text handed to SetDefaults

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance.get() == this) instance = nullptr;
  }
  // The remote "Upgrade_Prices" text, empty when absent (the system then keeps its own prices).
  void SetDefaults(const std::string& prices) { remotePrices = prices; }
  // Moves the strength button into another panel.
  void UpdateStrengthButtonToCustomPanel(engine::GameObject* parent);
};
