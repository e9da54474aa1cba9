// The garage's set-up and its screen: remote values, equipped items and lock statuses at the first
// frame; opening and closing; tabs, classes and the bottom panel; the camera and platform moves;
// the arrow carousel and the tab and class analytics.
#include "game/economy/GarageSystem.h"

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/CarPlatform.h"
#include "game/economy/CarStatItem.h"
#include "game/economy/CustomItem.h"
#include "game/economy/GarageMenuItem.h"
#include "game/economy/GarageRules.h"
#include "game/economy/ItemPool.h"
#include "game/economy/UpgradeSystem.h"
#include "game/match/road/RotateSystem.h"
#include "game/match/TractionFightManager.h"
#include "game/services/GameServices.h"
#include "game/services/SFXMenager.h"

using namespace engine;

namespace {

// Null when there is no manager, so callers test it and fall back to their own values.
const RemoteConfigManager* Rc() { return RemoteConfigManager::Instance.get(); }

// The level reported with analytics events: the running game's level if there is a GameManager,
// else the stored counter, plus one.
int OneBasedLevel() {
  return (GameManager::Instance ? GameManager::Instance->activeLevel : PrefKeys::LevelCounter.Get()) + 1;
}

void TapSound() {
  if (SFXMenager::instance) SFXMenager::instance->PlayTapSound();
}

// Gives null for an index outside the list, negative ones included, so callers can pass a tab or
// class number and test just the result.
GameObject* At(const std::vector<Ref<GameObject>>& list, int i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)].get() : nullptr;
}

void ShowChild(GameObject* panel, int child, bool on) {
  if (!panel) return;
  Transform* t = panel->transform();
  if (child >= 0 && child < static_cast<int>(t->childCount())) t->GetChild(child)->gameObject()->SetActive(on);
}

// Platform turns per tab (degrees about the up axis); tabs without one keep spinning.
constexpr float kPartsTurn = 64.f;
constexpr float kDoorTurn = -60.f;
constexpr float kHoodTurn = -25.f;
constexpr float kFrontTurn = -2.f;
constexpr float kRoofTurn = -29.f;
// The two sticker lists are separate tabs here but share one pair of class buttons; SelectClass
// moves between the tabs.
constexpr int kHoodTab = 3;
constexpr int kDoorTab = 4;
constexpr int kToyTab = 5;

}  // namespace

// ---- lifecycle ----

void GarageSystem::Awake() {
  Instance = this;
  if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(false);
  if (activePlatform) platform_ = activePlatform->GetComponent<CarPlatform>();
  if (platformRotateParent) _rotateSystem = platformRotateParent->GetComponent<RotateSystem>();
  // Counts the cars from the list cells. When no cells are assigned, the models on the platform
  // are counted instead, which is why platform_ must be found first.
  totalCarCount = static_cast<int>(rareCarItems.size() + legendCarItems.size());
  if (totalCarCount == 0 && platform_) totalCarCount = static_cast<int>(platform_->cars.size());
  if (_scrollRareCarsContent) _firstContentYPos = _scrollRareCarsContent->transform()->localPosition().y;
  SetGarageCars();
}

void GarageSystem::OnEnable() {
  // The handler is registered under this object's pointer so that OnDisable can remove it, and it
  // tests its Ref before calling in.
  Ref<GarageSystem> self = this;
  SetBuyCustomItemData.Add(this, [self](std::string name, int index, std::function<void()> reset, std::string key,
                                        SelectWithPrice select, int value, CustomItem* item) {
    if (self) self->UnlockCustomItemButtonFunc(name, index, reset, key, select, value, item);
  });
}

void GarageSystem::OnDisable() {
  SetBuyCustomItemData.Remove(this);
  OnBuyCustomItem.Remove(this);
}

void GarageSystem::OnDestroy() {
  // Cleared only if it still points here, since another garage's Awake may already have replaced
  // it.
  if (Instance.get() == this) Instance = nullptr;
}

void GarageSystem::Start() {
  // The order of this method matters. Remote switches come first because the palette check below
  // reads one of them, and the starting statuses must be stored before ControllStatus reads them
  // into the cells.
  GetRemotes();
  const RemoteConfigManager* rc = Rc();
  const bool reminder = rc && rc->isStickerReminderTextActive;
  if (_reminderTextBox) _reminderTextBox->SetActive(reminder);
  if (reminder && _reminderText) _reminderText->text = rc->stickerReminderTextString;
  // Without a remote configuration the optional tab buttons for stickers and toys are hidden.
  if (GameObject* stickers = At(sideButtons, 3)) stickers->SetActive(rc && rc->isStickerDecalActive);
  if (_isNewGarageEnabled && _colorPaletteObject) _colorPaletteObject->SetActive(rc && rc->isColorPaletteEnabled);
  if (GameObject* toys = At(sideButtons, kToyTab)) toys->SetActive(rc && rc->isLevelEndV2Active);
  SetDefaults();
  // The first rare car and the first toy car are owned and equipped from the start.
  if (!PrefKeys::LockStatus(PrefKeys::kRare, 0).Exists())
    PrefKeys::LockStatus(PrefKeys::kRare, 0).Set(PrefKeys::kEquipped);
  // Written only when no status is stored yet, so a later start does not equip the toy again over
  // the player's own choice.
  if (!PrefKeys::LockStatus(PrefKeys::kToy, 0).Exists())
    PrefKeys::LockStatus(PrefKeys::kToy, 0).Set(PrefKeys::kEquipped);
  CheckVehicleParts();
  for (auto& pool : itemPools)
    if (pool) pool->LoadItems();
  ControllStatus();
  // With no locked rare car left, the random draw has nothing to give, so its panel is hidden.
  if (GetLockedCount(rareCarItems) == 0) SetBottomPanel(0, false);
}

void GarageSystem::GetRemotes() {
  const RemoteConfigManager* rc = Rc();
  // Without a manager the fields keep the values they already have.
  if (!rc) return;
  _isNewGarageEnabled = rc->isNewGarageSystemEnabled;
  _isCarScrollModeActive = rc->isCarScrollModeActive;
  _videoCounts = rc->stickerRWUnlockFrequencies;
  _stickerPrices = rc->stickerUnlockCoins;
  for (size_t i = 0; i < doorStickerItems.size(); ++i) {
    GarageMenuItem* cell = doorStickerItems[i].get();
    if (!cell) continue;
    if (CustomItem* item = cell->customItem.get()) item->LoadData();
    // Runs after LoadData so that the price from the list is the last one set. With "100*250",
    // cell 1 gets 250, while cell 2 has no entry and keeps the price it had.
    if (auto price = GarageRules::ListItem(_stickerPrices, static_cast<int>(i))) cell->SetPriceText(*price);
  }
}

void GarageSystem::SetDefaults() {
  // The texts below are written in either case, so without a manager they show the amounts already
  // held in the fields.
  if (const RemoteConfigManager* rc = Rc()) {
    rareRandomGold = rc->shopUnlockCost;
    spoilerRandomGold = rc->spoilerUnlockCost;
    cosmeticRandomGold = rc->cosmeticUnlockCost;
    rewardAmount = rc->shopGetFreeMoney;
  }
  if (rareRandomCostText) rareRandomCostText->text = std::to_string(rareRandomGold);
  if (rareRewardText) rareRewardText->text = "+" + std::to_string(rewardAmount);
  if (blackMat) blackMat->color = blackMatDefaultColor;
}

void GarageSystem::CheckVehicleParts() {
  // Reads the equipped items back from the stored keys. ChangeCar moves activeCarIndex without
  // storing it, so calling this also returns from a car that was merely being browsed to the
  // equipped one.
  activeCarIndex = PrefKeys::ActiveCar.Get();
  activeToyCarIndex = PrefKeys::ActiveToyCar.Get();
  activeSpoilerIndex = PrefKeys::ActiveSpoiler.Get();
  activeCosmeticIndex = PrefKeys::ActiveCosmetic.Get();
  activeHoodSticker = PrefKeys::ActiveHoodSticker.Get();
  activeDoorSticker = PrefKeys::ActiveDoorSticker.Get();
  activeFrontBumper = PrefKeys::ActiveFrontBumper.Get();
  activeHorn = PrefKeys::ActiveHorn.Get();
  activeRoofLight = PrefKeys::ActiveRoofLight.Get();
  ShowCarOnPlatform(activeCarIndex, true);
  ShowEquippedParts(activeCarIndex);
}

void GarageSystem::ControllStatus() {
  // A cell's place in its list is the index in its stored key. Reordering a list would therefore
  // show another item's status on each moved cell.
  auto run = [](const std::vector<Ref<GarageMenuItem>>& cells, const char* prefix) {
    for (size_t i = 0; i < cells.size(); ++i)
      if (cells[i]) cells[i]->SetStatus(prefix, static_cast<int>(i));
  };
  run(rareCarItems, PrefKeys::kRare);
  run(legendCarItems, PrefKeys::kLegend);
  run(spoilerItems, PrefKeys::kSpoiler);
  run(legendSpoilerItems, PrefKeys::kLegendSpoiler);
  run(cosmeticItems, PrefKeys::kCosmetic);
  run(legendCosmeticItems, PrefKeys::kLegendCosmetic);
  run(hoodStickerItems, PrefKeys::kHoodSticker);
  run(doorStickerItems, PrefKeys::kDoorSticker);
  run(toyCarItems, PrefKeys::kToy);
  // These items supply their own prefix and get no list position from here.
  for (auto* items : {&frontBumperItems, &hornItems, &roofLightItems})
    for (auto& item : *items)
      if (item) item->SetStatus(item->Prefix());
}

// ---- opening and closing ----

void GarageSystem::ShopOpenEvent(int index) {
  TapSound();
  if (auto* analytics = GameServices::Get().analytics.get()) analytics->Event("Shop_Open", OneBasedLevel());
  isOpen = true;
  // Remembers just the objects that were showing, so that closing the garage does not switch on
  // something that was already hidden before it opened.
  for (auto& g : hiddenWhileOpen)
    if (g && g->activeSelf()) {
      g->SetActive(false);
      hiddenByOpening_.push_back(g);
    }
  SelectCustomizePanel(index);
  // Still needed after the tab call, which returns early when the tab is already open and would
  // then leave the legend class selected.
  SelectClass(0);
  if (GameObject* cars = At(carClasses, _isCarScrollModeActive ? 2 : 0)) cars->SetActive(true);
}

void GarageSystem::BackFromGarage() {
  TapSound();
  TractionFightManager* match = TractionFightManager::Instance.get();
  if (!match) return;
  // A battle keeps its scene: reloading it would drop the boosters the player paid for there.
  if (GameManager::IsBattleEventMode()) {
    SetLoadObjects();
    return;
  }
  // Compares the stored car, not the browsed one, so looking through cars without equipping one
  // causes no reload. A changed car or collected free money reloads the scene, which then starts
  // from the new values.
  if (PrefKeys::ActiveCar.Get() != match->lastSelectedCarIndex || gettedFreeMoney) {
    isOpen = false;
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
    return;
  }
  SetLoadObjects();
}

void GarageSystem::SetLoadObjects() {
  isOpen = false;
  // Undoes the hiding done by ShopOpenEvent. The list is emptied afterwards, otherwise the next
  // closing would also show objects remembered from this visit.
  for (auto& g : hiddenByOpening_)
    if (g) g->SetActive(true);
  hiddenByOpening_.clear();
  if (garageSystemUI) garageSystemUI->SetActive(false);
  if (upgradeUI) upgradeUI->SetActive(true);
  if (platformObjects) platformObjects->SetActive(false);
  if (tractionCamera) tractionCamera->SetActive(true);
  // The boss camera stays untouched in battle and runner modes.
  if (bossCamera && !GameManager::IsBattleEventMode() && !GameManager::IsRunnerMode()) bossCamera->SetActive(true);
  if (moneyPanel) moneyPanel->SetActive(true);
}

// ---- tabs and classes ----

void GarageSystem::MoveCameraTo(int tab) {
  GameObject* target = At(cameraTargets, tab);
  if (!cameraObject || !target) return;
  Transform* cam = cameraObject->transform();
  // Stops the previous flight first, so that two quick tab changes do not pull the camera towards
  // two targets at once.
  Tween::Kill(cam);
  Tween::Move(cam, target->transform()->position(), 1.f);
  Tween::Rotate(cam, target->transform()->rotation(), 1.f);
}

void GarageSystem::TurnPlatform(float yDegrees) {
  // The constant spin must stop before the turn, or both would write the platform's rotation. Tabs
  // that want the spin back enable it themselves.
  if (_rotateSystem) _rotateSystem->SetEnabled(false);
  if (!platformRotateParent) return;
  Transform* t = platformRotateParent->transform();
  Tween::Kill(t);
  Tween::LocalRotate(t, Quaternion::Euler(0.f, yDegrees, 0.f), 1.f);
}

void GarageSystem::SelectCustomizePanel(int index) {
  // Tabs are locked while a random draw runs, because the draw works on the list that is open.
  // Selecting the open tab again does nothing.
  if (isRandomEventActive || index == activeSidePanel) return;
  MoveCameraTo(index);
  if (GameObject* open = At(classPanels, activeSidePanel)) open->SetActive(false);
  if (GameObject* next = At(classPanels, index)) next->SetActive(true);
  // The cast turns a negative tab into a huge number, so this one comparison rejects both ends of
  // the range.
  if (static_cast<size_t>(activeSidePanel) < _tabSelectedImages.size() &&
      _tabSelectedImages[static_cast<size_t>(activeSidePanel)])
    _tabSelectedImages[static_cast<size_t>(activeSidePanel)]->gameObject()->SetActive(false);
  if (static_cast<size_t>(index) < _tabSelectedImages.size() && _tabSelectedImages[static_cast<size_t>(index)])
    _tabSelectedImages[static_cast<size_t>(index)]->gameObject()->SetActive(true);
  // Changed only after the old panel and its highlight are off, since both were found through the
  // old value. SelectClass and SetBottomPanels below need the new one.
  activeSidePanel = index;

  const char* class0 = "RARE";
  const char* class1 = "LEGEND";
  int cost = rareRandomGold;
  switch (index) {
    case 0:
      if (_rotateSystem) _rotateSystem->SetEnabled(true);
      break;
    case 1:
      TurnPlatform(kPartsTurn);
      cost = spoilerRandomGold;
      break;
    case 2:
      TurnPlatform(kPartsTurn);
      cost = cosmeticRandomGold;
      break;
    case kHoodTab:
    case kDoorTab:
      TurnPlatform(index == kDoorTab ? kDoorTurn : kHoodTurn);
      class0 = "DOOR";
      class1 = "HOOD";
      cost = cosmeticRandomGold;
      break;
    case kToyTab:
      if (_rotateSystem) _rotateSystem->SetEnabled(true);
      class0 = "RC CAR";
      class1 = "";
      break;
    default:
      // Tab 8 turns the roof into view; the other tabs that land here show the front of the car.
      TurnPlatform(index == 8 ? kRoofTurn : kFrontTurn);
      SetBottomPanel(0, false);
      break;
  }
  if (rareText) rareText->text = class0;
  if (legendText) legendText->text = class1;
  // An empty second title, as on the toy tab, means the tab has a single class, so the second
  // button is hidden.
  if (GameObject* legendButton = At(classButtons, 1)) legendButton->SetActive(class1[0] != '\0');
  if (rareRandomCostText) rareRandomCostText->text = std::to_string(cost);

  // Every tab starts on its first class.
  for (size_t t = 0; t < classPanels.size(); ++t) {
    // In scroll mode the car panel uses children 2 and 3 for its two classes instead of 0 and 1.
    const bool scrolledCars = t == 0 && _isCarScrollModeActive;
    ShowChild(classPanels[t].get(), scrolledCars ? 3 : 1, false);
    ShowChild(classPanels[t].get(), scrolledCars ? 2 : 0, true);
  }
  // From the hood tab this call moves on to the door tab, because class 0 of the sticker pair is
  // the door list. The platform turn started above is then replaced by the door turn.
  SelectClass(0);
  // Must follow SelectClass, which can switch panel 0 on without looking at the ads-only mode.
  SetBottomPanels();
  ShowEquippedParts(activeCarIndex);
  if (activeSidePanel == kToyTab) {
    if (_rotateSystem) _rotateSystem->SetEnabled(true);
    // On this tab the platform shows the equipped toy; on the others the branch below puts the car
    // back.
    if (platform_) platform_->ChangeToyCar(activeToyCarIndex, true);
  } else {
    ShowCarOnPlatform(activeCarIndex, true);
    ShowEquippedParts(activeCarIndex);
  }
}

void GarageSystem::SelectClass(int index) {
  if (isRandomEventActive) return;
  // The sticker tab's two lists: "DOOR" (class 0) is the door-sticker list of tab 4, "HOOD"
  // (class 1) the hood-sticker list of tab 3.
  const bool toHood = activeSidePanel == kDoorTab && index == 1;
  const bool toDoor = activeSidePanel == kHoodTab && index == 0;
  // Done before the early return below, because the tab can need changing even when the class
  // number stays the same.
  if (toHood || toDoor) {
    activeSidePanel = toHood ? kHoodTab : kDoorTab;
    TurnPlatform(toHood ? kHoodTurn : kDoorTurn);
    MoveCameraTo(activeSidePanel);
  }
  if (index == activeClass) return;
  // Scroll mode shifts the car lists by two children, so class 1 is child 3 there.
  const int offset = activeSidePanel == 0 && _isCarScrollModeActive ? 2 : 0;
  GameObject* panel = At(classPanels, activeSidePanel);
  ShowChild(panel, activeClass + offset, false);
  ShowChild(panel, index + offset, true);
  // Swaps the panels as if both classes had a random draw; the checks further down switch the new
  // one off again where there is nothing to draw.
  SetBottomPanel(index, true);
  SetBottomPanel(activeClass, false);
  // The older layout blends the button colours over 0.35 s, stopping any blend still running; the
  // new layout sets them at once.
  if (!_isNewGarageEnabled) {
    for (int k = 0; k < 2; ++k)
      if (static_cast<size_t>(k) < _classImages.size() && _classImages[static_cast<size_t>(k)]) {
        Image* img = _classImages[static_cast<size_t>(k)].get();
        Ref<Image> ref = img;
        Tween::Kill(img);
        Tween::Color(
            img, [ref] { return ref ? ref->color : Color::clear(); },
            [ref](Color c) {
              if (ref) ref->color = c;
            },
            k == index ? carClassSelectColor : carClassDefaultColor, 0.35f);
      }
  } else {
    for (int k = 0; k < 2; ++k)
      if (static_cast<size_t>(k) < _classImages.size() && _classImages[static_cast<size_t>(k)])
        _classImages[static_cast<size_t>(k)]->color = k == index ? carClassSelectColor : carClassDefaultColor;
  }
  if (index == 1) {
    // The second class has a draw only on the car tab, and only while a legend car is still
    // locked.
    if (activeSidePanel != 0 || GetLockedCount(legendCarItems) == 0) SetBottomPanel(1, false);
    if (garageBG) garageBG->color = legendBG;
  } else {
    if (garageBG) garageBG->color = rareBG;
    const int family = activeSidePanel;
    // FamilyHasLocked answers false for tabs it does not know, so the range test keeps those tabs
    // out of this rule.
    if (family <= kDoorTab && !FamilyHasLocked(family)) SetBottomPanel(0, false);
    if (_isNewGarageEnabled && activeSidePanel > 2) SetBottomPanel(0, false);
  }
  // Stored last, because the lines above use the old value to find the list and panel to hide.
  activeClass = index;
  TapSound();
}

bool GarageSystem::FamilyHasLocked(int family) const {
  // Counts just the list of the tab's first class or its stickers; a locked legend spoiler or
  // wheel set does not make the answer true. Tabs from 5 on have no such list and give false.
  switch (family) {
    case 0:
      return GetLockedCount(rareCarItems) > 0;
    case 1:
      return GetLockedCount(spoilerItems) > 0;
    case 2:
      return GetLockedCount(cosmeticItems) > 0;
    case kHoodTab:
      return GetLockedCount(hoodStickerItems) > 0;
    case kDoorTab:
      return GetLockedCount(doorStickerItems) > 0;
    default:
      return false;
  }
}

void GarageSystem::SetBottomPanel(int i, bool on) {
  if (GameObject* p = At(bottomPanels, i)) p->SetActive(on);
}

void GarageSystem::SetBottomPanels() {
  const int tab = activeSidePanel;
  // In customization mode 2 the coin draw stays hidden on tabs 1 to 4 even if items are locked.
  // The car tab ignores the mode, and tabs not named below keep the panel as it was.
  const bool adsOnly = Rc() && Rc()->customizationType == 2;
  if (tab == 0) SetBottomPanel(0, FamilyHasLocked(0));
  else if (tab >= 1 && tab <= kDoorTab) SetBottomPanel(0, FamilyHasLocked(tab) && !adsOnly);
  else if (tab == 6) SetBottomPanel(0, false);
}

// ---- the arrow carousel ----

void GarageSystem::ChangeCar(int direction) {
  // isPlatformsFree works as a lock: taps are ignored until both platforms of the previous move
  // have arrived.
  if (!isPlatformsFree || totalCarCount <= 0) return;
  isPlatformsFree = false;
  // The second addition keeps the result from going negative. With 16 cars, going left from car 0
  // gives -1, then 15; going right from car 15 gives 0.
  activeCarIndex = ((activeCarIndex + direction) % totalCarCount + totalCarCount) % totalCarCount;
  const int rare = GetSpecialIndex();
  const bool legend = activeCarIndex >= rare;
  // Rare cars come first in the shared numbering. If the legends start at 8, car 10 is legend car
  // 2, and that index is used in its stored keys.
  const int familyIndex = legend ? activeCarIndex - rare : activeCarIndex;
  // The status of the car's own family (a legend car's "seen" mark is kept by its legend index).
  const int s = PrefKeys::LockStatus(legend ? PrefKeys::kLegend : PrefKeys::kRare, familyIndex).Get();
  if (legend && PrefKeys::CarCheckStatus(familyIndex).Get() == 0) PrefKeys::CarCheckStatus(familyIndex).Set(1);
  const bool unlocked = s != PrefKeys::kLocked;
  if (lockedSystem) lockedSystem->SetActive(!unlocked);
  if (unlockedSystem) unlockedSystem->SetActive(unlocked);
  // The new car is put on the side platform, which then slides in while the active one slides out
  // with the old car.
  CarPlatform* side = sidePlatform ? sidePlatform->GetComponent<CarPlatform>() : nullptr;
  if (side) {
    side->ChangeCar(activeCarIndex, unlocked);
    if (side->lockedBubble) side->lockedBubble->SetActive(!unlocked);
  }
  if (unlocked && UpgradeSystem::instance) UpgradeSystem::instance->SetActiveUpgrades(0, false);
  // A negative direction enters at slot 0 and leaves at slot 2; any other direction runs the
  // opposite way. Slot 1 is the centre.
  GameObject* from = At(platformTs, direction < 0 ? 0 : 2);
  GameObject* mid = At(platformTs, 1);
  GameObject* out = At(platformTs, direction < 0 ? 2 : 0);
  // Frees the lock when the move cannot start, since no tween would ever do it and the arrows
  // would stay dead.
  if (!sidePlatform || !activePlatform || !from || !mid || !out) {
    isPlatformsFree = true;
    return;
  }
  settledPlatformCount = 0;
  // The side platform rests where its last move ended, so it is placed at the entry slot before
  // sliding in.
  sidePlatform->transform()->SetPosition(from->transform()->position());
  Ref<GarageSystem> self = this;
  // Both tweens share this callback, and CheckPlatformMovement counts the two calls.
  auto settled = [self] {
    if (self) self->CheckPlatformMovement();
  };
  Tween::Move(sidePlatform->transform(), mid->transform()->position(), 1.f).OnComplete(settled);
  Tween::Move(activePlatform->transform(), out->transform()->position(), 1.f).OnComplete(settled);
}

void GarageSystem::CheckPlatformMovement() {
  // The first platform to arrive only raises the count; the swap waits for the second, whichever
  // one that is.
  if (++settledPlatformCount < 2) return;
  settledPlatformCount = 0;
  // After the swap, activePlatform is again the one in the centre. platform_ must be looked up
  // anew, because later car changes go through it, and the lock is released once both agree.
  std::swap(activePlatform, sidePlatform);
  platform_ = activePlatform ? activePlatform->GetComponent<CarPlatform>() : nullptr;
  isPlatformsFree = true;
}

// ---- analytics ----

void GarageSystem::SendTabEvent(int tabIndex) {
  const int t = GarageRules::AnalyticsTab(tabIndex);
  // Nothing is sent from here: a new tab is just recorded, with its class set back to 0. Both
  // sticker tabs count as one, so moving between them keeps the recorded class.
  if (t == _lastSelectedTab) return;
  _lastSelectedTab = t;
  _lastSelectedClass = 0;
}

void GarageSystem::SendLayerEvent(int classIndex) {
  // Tab and class are compared in the form they are stored in, so one change sends one event.
  const int t = GarageRules::AnalyticsTab(activeSidePanel);
  // After SendTabEvent has recorded a tab, choosing class 0 there counts as no change, while class
  // 1 sends an event.
  if (t == _lastSelectedTab && classIndex == _lastSelectedClass) return;
  _lastSelectedTab = t;
  _lastSelectedClass = classIndex;
  platform::AnalyticsParams params;
  // The tab is sent in its analytics form, so the toy tab, 5, goes out as 4.
  params.Set("Selected_Tab", static_cast<float>(t));
  params.Set("Selected_Class", classIndex);
  // The selection above is recorded even without an analytics service.
  if (auto* analytics = GameServices::Get().analytics.get())
    analytics->Event("garage_ui_subset_tapped", OneBasedLevel(), params);
}
