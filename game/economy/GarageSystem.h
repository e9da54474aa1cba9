#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/CustomCarStats.h"
#include "game/services/TavikGamesManager.h"

class CarPlatform;
class CarStatItem;
class CustomItem;
class GarageMenuItem;
class ItemPool;
class RotateSystem;

// The garage: the cars (rare cars bought by a paid draw, legend and toy cars won and claimed with a
// rewarded ad), the seven kinds of cosmetic part, the 3D display platform with its camera, and the
// screen of tabs and classes over it. Every lock status, equipped index and ad counter lives in the
// preference store; the cells and the platform only show them.
//
// Set-up: when it wakes it finds the platform and lays out the car list; at its first frame it
// reads the remote values, the equipped items and the lock statuses and shows them. The screen
// opens through ShopOpenEvent and closes through BackFromGarage, which reloads the level when the
// equipped car changed or free coins were taken.
//
// The operations are split over three files by what they are about: GarageSystem.cpp (set-up and
// the screen), GarageSystemCars.cpp (cars, draws, free coins), GarageSystemParts.cpp (cosmetics).
class GarageSystem : public engine::Component {
 public:
  static inline engine::Ref<GarageSystem> Instance;
  static inline engine::Ref<GarageSystem>& instance = Instance;

  // What the popup's buy button does: the unlock operation of the kind tapped last.
  static inline engine::Event<> OnBuyCustomItem;
  // (unlock name, item index, reset operation, lock key prefix, select operation, event value, item)
  using SelectWithPrice = std::function<void(int index, int price, const std::string& sprite, bool rewarded)>;
  static inline engine::Event<std::string, int, std::function<void()>, std::string, SelectWithPrice, int, CustomItem*>
      SetBuyCustomItemData;

  // ---- cells ----
  std::vector<engine::Ref<GarageMenuItem>> rareCarItems, legendCarItems, toyCarItems;
  std::vector<engine::Ref<GarageMenuItem>> spoilerItems, legendSpoilerItems, cosmeticItems, legendCosmeticItems,
      hoodStickerItems, doorStickerItems;
  std::vector<engine::Ref<CustomItem>> frontBumperItems, hornItems, roofLightItems;
  std::vector<engine::Ref<ItemPool>> itemPools;

  // ---- cars ----
  int totalCarCount = 0;
  int activeCarIndex = 0;
  int activeToyCarIndex = 0;
  int lastSelectedLegendCar = 0;
  int lastSelectedToyCarIndex = 0;
  int rareRandomGold = 50, spoilerRandomGold = 50, cosmeticRandomGold = 50;
  int rewardAmount = 250;
  bool gettedFreeMoney = false;
  bool isRandomEventActive = false;
  int customPlayerCar = 0;
  std::vector<int> _carSortArray;
  std::vector<std::shared_ptr<CustomCarStats>> _allCarStats;  // one per car model
  std::vector<engine::Ref<CarStatItem>> _rareCarStats, _legendCarStats;
  // The card of the car shown on the platform.
  engine::Ref<CarStatItem> _shownCarStats;
  engine::Ref<engine::GameObject> _scrollRareCarsContent;
  float _firstContentYPos = 0.f;
  float _scrollCellHeight = 160.f;
  std::shared_ptr<engine::Material> blackMat;
  engine::Color blackMatDefaultColor{0.04f, 0.04f, 0.06f, 1.f};
  engine::Ref<engine::Text> _shownCarName;
  // Per car model: its template name and the colours its list picture is drawn in.
  std::vector<std::string> _garageCarNames;
  std::vector<engine::Color> _garageCarBodyColors, _garageCarAccentColors;
  // Hops of the last draw animation (the console and tests).
  int drawHopCount = 0;

  // ---- cosmetic parts ----
  int activeSpoilerIndex = -1, activeCosmeticIndex = -1, activeHoodSticker = -1, activeDoorSticker = -1,
      activeFrontBumper = -1, activeHorn = -1, activeRoofLight = -1;
  int lastSelectedSpoilerIndex = 0, lastSelectedCosmeticIndex = 0, lastSelectedHoodIndex = 0, lastSelectedDoorIndex = 0,
      lastSelectedFBumperIndex = 0, lastSelectedHornIndex = 0, lastSelectedRoofLightIndex = 0;
  int _lastPrice = 0;
  std::string _lastShoppingSprite;
  CustomItem* _lastCustomItem = nullptr;
  std::string _videoCounts;    // "Decals_Unlock_RW_Frequency"
  std::string _stickerPrices;  // "Decals_Unlock_coin_amount"
  engine::Ref<engine::GameObject> _stickerBuyPopup, _noMoneyPopup;
  engine::Ref<engine::Image> _buyStickerImage, _noMoneyStickerImage;
  engine::Ref<engine::Text> _stickerPriceText;

  // ---- screen ----
  engine::Ref<engine::GameObject> cameraObject;
  std::vector<engine::Ref<engine::GameObject>> cameraTargets;  // one pose per tab
  engine::Ref<engine::GameObject> platformRotateParent, activePlatform, sidePlatform;
  engine::Ref<RotateSystem> _rotateSystem;
  std::vector<engine::Ref<engine::GameObject>> platformTs;  // the three carousel positions
  engine::Ref<engine::GameObject> lockedSystem, unlockedSystem;
  std::vector<engine::Ref<engine::GameObject>> classButtons, classPanels, bottomPanels, sideButtons, carClasses;
  std::vector<engine::Ref<engine::Image>> _tabSelectedImages, _classImages;
  engine::Ref<engine::Image> garageBG;
  engine::Color rareBG{0.16f, 0.3f, 0.52f, 1.f}, legendBG{0.42f, 0.2f, 0.5f, 1.f};
  engine::Color carClassSelectColor{1.f, 0.78f, 0.15f, 1.f}, carClassDefaultColor{0.25f, 0.32f, 0.45f, 1.f};
  engine::Ref<engine::Text> rareText, legendText, rareRandomCostText, rareRewardText;
  engine::Ref<engine::GameObject> backButton, garageSystemUI, upgradeUI, platformObjects, tractionCamera, bossCamera,
      moneyPanel, _reminderTextBox, _colorPaletteObject, _legendRect;
  engine::Ref<engine::Text> _reminderText;
  // Start-screen widgets that would show through the 3D view: hidden while the garage is open and
  // shown again (those that were shown) when it closes.
  std::vector<engine::Ref<engine::GameObject>> hiddenWhileOpen;

  // ---- state ----
  int activeSidePanel = 0;
  int activeClass = 0;
  bool _isNewGarageEnabled = true;
  bool _isCarScrollModeActive = false;
  int settledPlatformCount = 0;
  bool isPlatformsFree = true;
  int _lastSelectedTab = 0;
  int _lastSelectedClass = 0;
  bool isOpen = false;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // ---- screen (GarageSystem.cpp) ----
  void ShopOpenEvent(int index);
  void SelectCustomizePanel(int index);
  void SelectClass(int index);
  void SetBottomPanels();
  void BackFromGarage();
  void SetLoadObjects();
  void ChangeCar(int direction);
  void CheckPlatformMovement();
  void SendTabEvent(int tabIndex);
  void SendLayerEvent(int classIndex);
  void GetRemotes();
  void SetDefaults();
  void CheckVehicleParts();
  void ControllStatus();

  // ---- cars (GarageSystemCars.cpp) ----
  void SelectRareItem(int index);
  void SelectLegendItem(int index);
  void SelectToyCar(int index);
  void RandomUnlock();
  void Rare_RandomUnlock();
  // The draw animation over the candidates; panel 0 rare cars, 1 spoilers, 2 wheels.
  void RareRandomSystem(std::vector<engine::Ref<GarageMenuItem>> candidates, int sidePanelIndex);
  void Legend_Unlock(int result);
  void ToyCarUnlock(int result);
  void RewardVideo();
  void RewardCallback(int result);
  void ResetSelectStatus();
  void ResetToyCarSelectStatus();
  int GetSpecialIndex() const;
  static int GetLockedCount(const std::vector<engine::Ref<GarageMenuItem>>& cells);
  void ResetUnlockSettings(int sidePanelIndex);
  void RefreshCarStats();
  void SetGarageCars();
  void SetCustomCar();

  // ---- cosmetic parts (GarageSystemParts.cpp) ----
  void SelectSpoilerItem(int index);
  void SelectLegendSpoilerItem(int index);
  void SelectCosmeticItem(int index);
  void SelectLegendCosmeticItem(int index);
  void SelectHoodSticker(int index);
  void SelectDoorSticker(int index, int price, const std::string& sprite, bool canBuyWithRW);
  void SelectFrontBumper(int index, int price, const std::string& sprite, bool canBuyWithRW);
  void SelectHorn(int index, int price, const std::string& sprite, bool canBuyWithRW);
  void SelectRoofLight(int index, int price, const std::string& sprite, bool canBuyWithRW);
  void DeselectSpoiler();
  void DeselectCosmetic();
  void DeSelectHoodSticker();
  void DeSelectDoorSticker();
  void DeSelectFrontBumper();
  void DeSelectHorn();
  void DeSelectRoofLight();
  void Spoiler_RandomUnlock();
  void Cosmetic_RandomUnlock();
  void Spoiler_RewardUnlock(int result);
  void Cosmetic_RewardUnlock(int result);
  void Legend_Spoiler_RewardUnlock(int result);
  void Legend_Cosmetic_RewardUnlock(int result);
  void HoodStickerRewardUnlock(int result);
  void FrontBumperRewardedUnlock(int result);
  void HornRewardedUnlock(int result);
  void RoofLightRewardedUnlock(int result);
  void CustomItemBuyFunc();
  void DoorStickerUnlockButtonFunc();
  void UnlockFrontBumperFunc();
  void UnlockHornFunc();
  void UnlockRoofLightFunc();
  void UnlockCustomItemButtonFunc(const std::string& unlockName, int index, const std::function<void()>& reset,
                                  const std::string& lockKey, const SelectWithPrice& select, int eventValue,
                                  CustomItem* item);
  void ResetSpoilerSelectStatus();
  void ResetCosmeticSelectStatus();
  void ResetHoodStickerSelecStatus();
  void ResetDoorStickerSelecStatus();
  void ResetFrontBumperSelecStatus();
  void ResetHornSelecStatus();
  void ResetRoofLightSelecStatus();
  void ChangeSpoiler(int index, int car);
  void ChangeCosmetic(int index, int car);
  void ChangeHoodSticker(int index, int car);
  void ChangeDoorSticker(int index, int car);
  void ChangeFrontBumper(int index, int car);
  void ChangeHorn(int index, int car);
  void ChangeRoofLight(int index, int car);
  void SetUnlockedItemToActiveCar();
  // Shows every equipped part on the car at `car`.
  void ShowEquippedParts(int car);
  void CloseBuyPopups();

  CarPlatform* platform() const;
  // The template name of the car model at a garage position (the console's report).
  std::string CarName(int position) const;

 private:
  void ShowCarOnPlatform(int position, bool unlocked);
  void ShowCarStats(int position);
  void SetBottomPanel(int i, bool on);
  bool FamilyHasLocked(int family) const;
  void TurnPlatform(float yDegrees);
  void MoveCameraTo(int tab);
  void SpendAndReport(int price, const char* source);
  void RequestRewarded(TavikGames::RewardedTypes type, std::function<void(int)> then);
  void ShowBuyPopup(const std::string& sprite, int price);
  void PartDraw(std::vector<engine::Ref<GarageMenuItem>>& cells, int price, int panel, const char* source);
  void FinishDraw(GarageMenuItem* winner, int panel);
  enum class PartKind { Door, Bumper, Horn, RoofLight };
  struct PartSlot;
  PartSlot Slot(PartKind kind);
  void SelectPart(PartKind kind, int index, int price, const std::string& sprite, bool rewarded);
  void PartRewardedUnlock(PartKind kind, int result);
  void RaiseBuyData(PartKind kind);
  void ResetPartFamily(PartKind kind);
  engine::Routine DrawRoutine(std::vector<engine::Ref<GarageMenuItem>> candidates, int panel);
  engine::Ref<CarPlatform> platform_;
  int lastLegendSpoiler_ = 0, lastLegendCosmetic_ = 0;
  std::vector<engine::Ref<engine::GameObject>> hiddenByOpening_;
  uint64_t drawRoutine_ = 0;
};
