#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Vector2.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The three upgrades of the main screen: 0 strength (engine torque), 1 chain (chain strength),
// 2 earning (shown as "BATTERY" while the toy-car level end is on). Keeps each upgrade's level in
// the preference store, prices it, takes the coins, offers one free upgrade per upgrade and level
// through a rewarded ad when the coins do not suffice, animates the buttons and tells the player's
// vehicles to re-read their levels.
class UpgradeSystem : public engine::Component {
 public:
  static constexpr int kUpgradeCount = 3;
  static constexpr int kStrength = 0;
  static constexpr int kChain = 1;
  static constexpr int kEarning = 2;
  static constexpr int kNoUpgrade = 3;
  // From this level on the price comes from the stored price (unlimited upgrades) or is the last
  // entry of the table, and without unlimited upgrades the button reads "MAX".
  static constexpr int kPriceTableEndLevel = 20;
  static constexpr int kPriceTableSize = 19;
  static constexpr const char* kMaxLabel = "MAX";
  static constexpr const char* kBatteryLabel = "BATTERY";
  static constexpr const char* kNoVehicleYetLog =
      "SAHNE ARABADAN ÖNCE YÜKLENDİĞİ İÇİN VERİLER ARACIN ON ENABLE'INDAN GÜNCELLENDİ. SIKINTI YOK.";

  static inline engine::Ref<UpgradeSystem> instance;

  // Entry k is the price of the step from level k+1 to level k+2.
  static const std::vector<int>& DefaultPrices();
  std::vector<int> goldUpgradeAmounts = DefaultPrices();
  // From this level on a button is greyed out while upgrades are not unlimited.
  int maxUpgradeLevel = 20;
  // The working price: the price last computed by UpdateUpgradePrice.
  int moneyVal = 0;
  // The upgrade whose rewarded ad is pending (kNoUpgrade = none).
  int _lastSelectedUpgrade = kNoUpgrade;

  // Per upgrade (index 0, 1, 2), from the scene.
  std::vector<engine::Ref<engine::Button>> upgradeButtons;
  std::vector<engine::Ref<engine::Text>> moneyText;                  // price labels
  std::vector<engine::Ref<engine::Text>> lvlText;                    // level labels
  std::vector<engine::Ref<engine::GameObject>> upgradeMoneyButtons;  // coin-price faces
  std::vector<engine::Ref<engine::GameObject>> upgradeVideoButtons;  // watch-an-ad faces
  std::vector<engine::Ref<engine::GameObject>> grayFilterObjects;    // grey overlays
  std::vector<engine::Ref<engine::Image>> allBG;
  std::vector<engine::Ref<engine::Image>> buttonBgImages;

  std::string blueBindSprite, blueButtonSprite;  // the ad offer
  std::string grayBindSprite, grayButtonSprite;  // unavailable

  engine::Template upgradeParticleObj;
  engine::Ref<engine::GameObject> upgradeParticlePosTorque, upgradeParticlePosChain, upgradeParticlePosChainBoss;

  // The strength button's presentation.
  engine::Ref<engine::GameObject> _maskOnStrengthButton;
  float _strengthButtonAnimationSpeed = 1.f;
  engine::Vector2 _strengthButtonScaleAfterStartGame{1.f, 1.f};
  engine::Ref<engine::GameObject> _strengthButtonParent;
  engine::TweenHandle _strengthButtonAnimation;

  // The earning button's presentation.
  engine::Ref<engine::GameObject> _earnUpgradeDefaultImage, _earnUpgradeToBatteryImage;
  engine::Ref<engine::Text> _earnUpgradeText;
  // The localisation binding of _earnUpgradeText, switched off for the battery label (may be null).
  engine::Ref<engine::Component> _earnUpgradeTextLocalizer;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The remote "Upgrade_Prices" text (empty when absent): a '*' list whose first 19 items replace
  // the price table. Always refreshes the buttons afterwards.
  void SetDefaults(const std::string& defaultPrices);
  // Click handler of upgrade button i.
  void UpgradeCar(int upgradeIndex);
  // Result of the rewarded ad requested by UpgradeCar; 1 = reward earned.
  void UpgradeRewardedCallBack(int val);
  // Refreshes all three buttons; with isAnim also animates button upgradeIndex and pushes the
  // levels to the vehicles.
  void SetActiveUpgrades(int upgradeIndex, bool isAnim);
  // The administrator panel's refresh: buttons interactable again, button upgradeIndex animated.
  void CustomSetActiveUpgrades(int upgradeIndex);
  // The price of upgrade i at level L, into moneyVal (also returned).
  int UpdateUpgradePrice(int levelVal, int upgradeIndex);
  // Stores the price of the next step after reaching level levelVal (unlimited upgrades, level 20
  // on), from moneyVal, the price just paid.
  void CalculateUpgradePrice(int levelVal, int upgradeIndex);
  // After coins were paid elsewhere: turns button i back to its coin face when affordable; with
  // isMaskVisible also highlights the strength button.
  void UpdateUpgradeButtonPrices(int buttonIndex, bool isMaskVisible);
  void ApplyUpradesToPlayer();
  void AnimateUpgradeParticle(engine::GameObject* anchor);
  // Moves the strength button into `parent` (a grid layout) and highlights it.
  void UpdateStrengthButtonToCustomPanel(engine::GameObject* parent);
  // The same move into _strengthButtonParent without highlight.
  void UpdateStrengthButtonParent();
  void PlayStrengthButtonAnimation();

  // ---- rules, usable without a scene ----
  // Item of the earning list ("10*25*50") for a new earning level: item 0 up to level 5, item 1
  // for 6 to 10, item 2 above; a missing or bad item falls back to the default list's.
  static int EarningStep(const std::string& earnList, int newLevel);
  // The price at level levelVal (20 or more, unlimited upgrades) when none is stored: the table's
  // last price, grown by GrownPrice once per level from 20 on unless prices stay fixed after 20.
  int PriceWithoutStoredPrice(int levelVal) const;
  // 20 % more, cut down to a whole hundred (30000 -> 36000), saturating instead of overflowing.
  static int GrownPrice(int price);

 private:
  void RefreshButton(int i);
  void AnimateButton(int i);
  void SetFaces(int i, bool coinFace);
  void SetGrey(int i);
  void SetBlue(int i);
  void SendUpgradeEvent(const char* name, int newLevel);
  void MoveStrengthButton(engine::GameObject* parent);
};
