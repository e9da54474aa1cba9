// The garage's cosmetic parts: spoilers and wheels (paid draws, legend ones for two ads), hood
// stickers for a number of ads, door stickers bought with coins through the buy popup, and the
// front bumpers, horns and roof lights that cost either ads or coins; equipping, removing, and
// showing them on the garage car and the player's vehicle.
#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/CarPlatform.h"
#include "game/economy/CustomItem.h"
#include "game/economy/GarageCar.h"
#include "game/economy/GarageMenuItem.h"
#include "game/economy/GarageRules.h"
#include "game/economy/GarageSystem.h"
#include "game/economy/HornSounds.h"
#include "game/economy/UpgradeLinks.h"
#include "game/match/TractionFightManager.h"
#include "game/match/cars/TractionSystemController.h"
#include "game/services/GameServices.h"
#include "game/services/SFXMenager.h"

using namespace engine;

namespace {

// Reads the saved lock state of part i in a family. A part goes from locked to owned to equipped,
// and the select, reward and unequip code below reads and writes that state through this pair of
// helpers; the coin purchase writes the key by name instead.
int Status(const char* family, int i) { return PrefKeys::LockStatus(family, i).Get(); }
void SetStatus(const char* family, int i, int s) { PrefKeys::LockStatus(family, i).Set(s); }

// The level sent with analytics events: the running game's, or the saved counter when there is no
// GameManager. Both have one added, so level 0 is reported as 1.
int OneBasedLevel() {
  return (GameManager::Instance ? GameManager::Instance->activeLevel : PrefKeys::LevelCounter.Get()) + 1;
}

void SendEvent(const std::string& name) {
  if (auto* analytics = GameServices::Get().analytics.get()) analytics->Event(name, OneBasedLevel());
}

// Gives null for an index outside the list, -1 included, so callers test the result before
// touching the cell.
GarageMenuItem* Cell(const std::vector<Ref<GarageMenuItem>>& cells, int i) {
  return i >= 0 && static_cast<size_t>(i) < cells.size() ? cells[static_cast<size_t>(i)].get() : nullptr;
}
// Looks an item up by its _itemID, not by its place in the list, so the list may be in any order.
// The first match wins, and null comes back when there is none.
CustomItem* Item(const std::vector<Ref<CustomItem>>& items, int i) {
  for (auto& it : items)
    if (it && it->_itemID == i) return it.get();
  return nullptr;
}

// Without a remote config the type is 1, and a tap on a locked ordinary spoiler or wheel then just
// previews it. Type 2 makes the same tap ask for an ad.
int CustomizationType() { return RemoteConfigManager::Instance ? RemoteConfigManager::Instance->customizationType : 1; }

// Every status 2 of the cells' family back to 1, and their frames off.
void Unequip(const std::vector<Ref<GarageMenuItem>>& cells, const char* family) {
  for (size_t i = 0; i < cells.size(); ++i) {
    const int idx = static_cast<int>(i);
    // The position in the list doubles as the part number in the saved key, so reordering the
    // cells would hand a saved status to a different part. The status is reset even where the cell
    // itself is null.
    if (Status(family, idx) == PrefKeys::kEquipped) SetStatus(family, idx, PrefKeys::kOwned);
    if (cells[i]) cells[i]->ShowFrame(false);
  }
}
// The same reset for CustomItem lists, but the saved key uses the item's own _itemID. A null entry
// is skipped whole, since it has no id to look up.
void Unequip(const std::vector<Ref<CustomItem>>& items, const char* family) {
  for (auto& it : items) {
    if (!it) continue;
    if (Status(family, it->_itemID) == PrefKeys::kEquipped) SetStatus(family, it->_itemID, PrefKeys::kOwned);
    it->SelectItem(false);
  }
}

}  // namespace

// ---- un-equip a family ----

void GarageSystem::ResetSpoilerSelectStatus() {
  // Ordinary and legend spoilers share one fitted slot, activeSpoilerIndex, while their statuses
  // are saved in two families. Both have to be cleared, or a legend spoiler would stay marked as
  // equipped after an ordinary one is chosen.
  Unequip(spoilerItems, PrefKeys::kSpoiler);
  Unequip(legendSpoilerItems, PrefKeys::kLegendSpoiler);
}
void GarageSystem::ResetCosmeticSelectStatus() {
  Unequip(cosmeticItems, PrefKeys::kCosmetic);
  Unequip(legendCosmeticItems, PrefKeys::kLegendCosmetic);
}
void GarageSystem::ResetHoodStickerSelecStatus() { Unequip(hoodStickerItems, PrefKeys::kHoodSticker); }
void GarageSystem::ResetDoorStickerSelecStatus() { Unequip(doorStickerItems, PrefKeys::kDoorSticker); }
void GarageSystem::ResetFrontBumperSelecStatus() { Unequip(frontBumperItems, PrefKeys::kFrontBumper); }
void GarageSystem::ResetHornSelecStatus() { Unequip(hornItems, PrefKeys::kHorn); }
void GarageSystem::ResetRoofLightSelecStatus() { Unequip(roofLightItems, PrefKeys::kRoofLight); }

// ---- showing parts ----

#define GARAGE_CHANGE(Name)                                          \
  void GarageSystem::Name(int index, int car) {                      \
    if (!platform_) return;                                          \
    if (GarageCar* g = platform_->GetGarageCar(car)) g->Name(index); \
  }
// These forward an index to the garage car numbered car and do nothing when there is no platform
// or no such car. They save nothing here, which lets the select methods preview parts the player
// does not own.
GARAGE_CHANGE(ChangeSpoiler)
GARAGE_CHANGE(ChangeCosmetic)
GARAGE_CHANGE(ChangeHoodSticker)
GARAGE_CHANGE(ChangeDoorSticker)
GARAGE_CHANGE(ChangeFrontBumper)
GARAGE_CHANGE(ChangeHorn)
GARAGE_CHANGE(ChangeRoofLight)
#undef GARAGE_CHANGE

void GarageSystem::ShowEquippedParts(int car) {
  // Uses the active indices, not the last tapped ones, so a call replaces the preview of a locked
  // part with what is really equipped. An index of -1 stands for no part, as the removal methods
  // set it.
  ChangeSpoiler(activeSpoilerIndex, car);
  ChangeCosmetic(activeCosmeticIndex, car);
  ChangeHoodSticker(activeHoodSticker, car);
  ChangeDoorSticker(activeDoorSticker, car);
  ChangeFrontBumper(activeFrontBumper, car);
  ChangeHorn(activeHorn, car);
  ChangeRoofLight(activeRoofLight, car);
}

// Refreshes the player's vehicle in a running match, and is skipped in battle event mode. The
// setters are given no index, so the callers here store the active index, the saved key and the
// status before calling.
void GarageSystem::SetUnlockedItemToActiveCar() {
  TractionFightManager* match = TractionFightManager::Instance.get();
  if (!match || GameManager::IsBattleEventMode()) return;
  TractionSystemController* v = match->activePlayerTractionSystem.get();
  if (!v) return;
  v->SetCurrentSpoilerType();
  v->SetCurrentAccessoryType();
  v->SetDoorStickerType();
  v->SetHoodStickerType();
  v->SetCurrentFrontBumperType();
  v->SetCurrentHornType();
  v->SetCurrentRoofLightType();
}

// ---- spoilers and wheels ----

void GarageSystem::SelectSpoilerItem(int i) {
  // Taps are ignored while a draw runs. Otherwise the spoiler is shown on the garage car whatever
  // its status, and the status read above the preview decides the rest: an owned one is equipped,
  // a locked one may lead to an ad, and an equipped one needs nothing more.
  if (isRandomEventActive) return;
  const int s = Status(PrefKeys::kSpoiler, i);
  lastSelectedSpoilerIndex = i;
  ChangeSpoiler(i, activeCarIndex);
  if (s == PrefKeys::kOwned) {
    // Clearing must come before the new status is written, because it turns equipped entries back
    // to owned. With spoiler 3 equipped and 5 tapped, 3 drops to owned, then 5 is saved as active
    // and marked equipped.
    ResetSpoilerSelectStatus();
    if (GarageMenuItem* cell = Cell(spoilerItems, i)) cell->ShowFrame(true);
    activeSpoilerIndex = i;
    PrefKeys::ActiveSpoiler.Set(i);
    SetStatus(PrefKeys::kSpoiler, i, PrefKeys::kEquipped);
    SetUnlockedItemToActiveCar();
  } else if (s == PrefKeys::kLocked && CustomizationType() == 2) {
    Ref<GarageSystem> self = this;
    // The callback gets just the ad result and finds the part through lastSelectedSpoilerIndex,
    // which is why that index is set before the request.
    RequestRewarded(TavikGames::RewardedTypes::None, [self](int r) {
      if (self) self->Spoiler_RewardUnlock(r);
    });
  }
}

// Takes the same steps as SelectSpoilerItem with the wheels' own keys and indices, so a change to
// the flow of one usually belongs in the other too.
void GarageSystem::SelectCosmeticItem(int i) {
  if (isRandomEventActive) return;
  const int s = Status(PrefKeys::kCosmetic, i);
  lastSelectedCosmeticIndex = i;
  ChangeCosmetic(i, activeCarIndex);
  if (s == PrefKeys::kOwned) {
    ResetCosmeticSelectStatus();
    if (GarageMenuItem* cell = Cell(cosmeticItems, i)) cell->ShowFrame(true);
    activeCosmeticIndex = i;
    PrefKeys::ActiveCosmetic.Set(i);
    SetStatus(PrefKeys::kCosmetic, i, PrefKeys::kEquipped);
    SetUnlockedItemToActiveCar();
  } else if (s == PrefKeys::kLocked && CustomizationType() == 2) {
    Ref<GarageSystem> self = this;
    RequestRewarded(TavikGames::RewardedTypes::None, [self](int r) {
      if (self) self->Cosmetic_RewardUnlock(r);
    });
  }
}

// Any result but 1 leaves everything as it was. The spoiler is saved as owned first, so that
// SelectSpoilerItem takes its owned branch and equips it; left locked, that call could ask for
// another ad.
void GarageSystem::Spoiler_RewardUnlock(int result) {
  if (result != 1) return;
  const int i = lastSelectedSpoilerIndex;
  ResetSpoilerSelectStatus();
  SetStatus(PrefKeys::kSpoiler, i, PrefKeys::kOwned);
  SelectSpoilerItem(i);
  if (GarageMenuItem* cell = Cell(spoilerItems, i)) cell->ShowVideoIcon(false);
  SendEvent("RW_Shop_Spoiler_" + std::to_string(i));
  SendEvent("RW_Shop_Spoiler");
}

void GarageSystem::Cosmetic_RewardUnlock(int result) {
  if (result != 1) return;
  const int i = lastSelectedCosmeticIndex;
  ResetCosmeticSelectStatus();
  SetStatus(PrefKeys::kCosmetic, i, PrefKeys::kOwned);
  SelectCosmeticItem(i);
  if (GarageMenuItem* cell = Cell(cosmeticItems, i)) cell->ShowVideoIcon(false);
  SendEvent("RW_Shop_Wheel_" + std::to_string(i));
  SendEvent("RW_Shop_Wheel");
}

void GarageSystem::SelectLegendSpoilerItem(int k) {
  if (isRandomEventActive) return;
  const int n = static_cast<int>(spoilerItems.size());
  const int s = Status(PrefKeys::kLegendSpoiler, k);
  lastLegendSpoiler_ = k;
  // Legend spoilers are numbered after the ordinary ones on the car and in the saved active index,
  // while their lock status is kept under k itself. With 10 ordinary spoilers, legend 2 is shown
  // and saved as 12 but its status sits under 2. Changing the number of ordinary spoilers
  // therefore shifts what a saved legend index means.
  ChangeSpoiler(k + n, activeCarIndex);
  if (s == PrefKeys::kOwned) {
    ResetSpoilerSelectStatus();
    if (GarageMenuItem* cell = Cell(legendSpoilerItems, k)) cell->ShowFrame(true);
    activeSpoilerIndex = k + n;
    PrefKeys::ActiveSpoiler.Set(k + n);
    SetStatus(PrefKeys::kLegendSpoiler, k, PrefKeys::kEquipped);
    SetUnlockedItemToActiveCar();
  } else if (s == PrefKeys::kLocked) {
    // Unlike an ordinary spoiler, a locked legend one asks for an ad whatever the customization
    // type.
    Ref<GarageSystem> self = this;
    RequestRewarded(TavikGames::RewardedTypes::None, [self](int r) {
      if (self) self->Legend_Spoiler_RewardUnlock(r);
    });
  }
}

// Legend wheels use the same offset, counted from cosmeticItems: with 10 ordinary wheels, legend 0
// is wheel 10.
void GarageSystem::SelectLegendCosmeticItem(int k) {
  if (isRandomEventActive) return;
  const int n = static_cast<int>(cosmeticItems.size());
  const int s = Status(PrefKeys::kLegendCosmetic, k);
  lastLegendCosmetic_ = k;
  ChangeCosmetic(k + n, activeCarIndex);
  if (s == PrefKeys::kOwned) {
    ResetCosmeticSelectStatus();
    if (GarageMenuItem* cell = Cell(legendCosmeticItems, k)) cell->ShowFrame(true);
    activeCosmeticIndex = k + n;
    PrefKeys::ActiveCosmetic.Set(k + n);
    SetStatus(PrefKeys::kLegendCosmetic, k, PrefKeys::kEquipped);
    SetUnlockedItemToActiveCar();
  } else if (s == PrefKeys::kLocked) {
    Ref<GarageSystem> self = this;
    RequestRewarded(TavikGames::RewardedTypes::None, [self](int r) {
      if (self) self->Legend_Cosmetic_RewardUnlock(r);
    });
  }
}

// Unlocking takes two ads, counted under a saved key for this spoiler. The first finds before at
// 0, stores 1, updates the label and returns; the second finds 1, stores 2 and goes on to unlock
// and equip.
void GarageSystem::Legend_Spoiler_RewardUnlock(int result) {
  if (result != 1) return;
  const int k = lastLegendSpoiler_;
  const PrefKeys::Int counter = PrefKeys::Video(PrefKeys::kLegendSpoiler, k);
  const int before = counter.Get();
  counter.Set(before + 1);
  GarageMenuItem* cell = Cell(legendSpoilerItems, k);
  if (before == 0) {
    if (cell) cell->SetCounter(GarageRules::CounterLabel(before + 1, 2));
    return;
  }
  ResetSpoilerSelectStatus();
  SetStatus(PrefKeys::kLegendSpoiler, k, PrefKeys::kOwned);
  SelectLegendSpoilerItem(k);
  if (cell) {
    cell->ShowVideoIcon(false);
    cell->SetCounter("");
  }
  SendEvent("RW_Shop_Spoiler_" + std::to_string(k));
  SendEvent("RW_Shop_Spoiler");
}

// Counts two ads in the same way under the wheel's own key, so an ad watched for a legend spoiler
// does not count towards a wheel.
void GarageSystem::Legend_Cosmetic_RewardUnlock(int result) {
  if (result != 1) return;
  const int k = lastLegendCosmetic_;
  const PrefKeys::Int counter = PrefKeys::Video(PrefKeys::kLegendCosmetic, k);
  const int before = counter.Get();
  counter.Set(before + 1);
  GarageMenuItem* cell = Cell(legendCosmeticItems, k);
  if (before == 0) {
    if (cell) cell->SetCounter(GarageRules::CounterLabel(before + 1, 2));
    return;
  }
  ResetCosmeticSelectStatus();
  SetStatus(PrefKeys::kLegendCosmetic, k, PrefKeys::kOwned);
  SelectLegendCosmeticItem(k);
  if (cell) {
    cell->ShowVideoIcon(false);
    cell->SetCounter("");
  }
  SendEvent("RW_Shop_Wheel_" + std::to_string(k));
  SendEvent("RW_Shop_Wheel");
}

// The paid spoiler and wheel draws: like the car draw, and reported like every other spend.
void GarageSystem::PartDraw(std::vector<Ref<GarageMenuItem>>& cells, int price, int panel, const char* source) {
  // Nothing is charged when a draw is already running or no part is left to win. The tap sound
  // comes before the price check, so it plays even when the coins fall short.
  if (isRandomEventActive || GetLockedCount(cells) == 0) return;
  if (SFXMenager::instance) SFXMenager::instance->PlayTapSound();
  if (PrefKeys::GoldCounter.Get() < price) return;
  SpendAndReport(price, source);
  SetBottomPanel(0, false);
  if (backButton) backButton->SetActive(false);
  // Just the cells still showing their lock can be won, which keeps the paid draw from landing on
  // a part already unlocked.
  std::vector<Ref<GarageMenuItem>> candidates;
  for (auto& cell : cells)
    if (cell && cell->lockShown()) candidates.push_back(cell);
  // With two or more candidates RareRandomSystem picks the winner. A single one leaves nothing to
  // draw, so it is enabled and finished at once.
  if (candidates.size() > 1) {
    RareRandomSystem(candidates, panel);
    return;
  }
  GarageMenuItem* only = candidates.front().get();
  only->SetEnable();
  FinishDraw(only, panel);
}

void GarageSystem::Spoiler_RandomUnlock() {
  PartDraw(spoilerItems, spoilerRandomGold, 1, "random_unlock_spoiler_garage");
}
void GarageSystem::Cosmetic_RandomUnlock() {
  PartDraw(cosmeticItems, cosmeticRandomGold, 2, "random_unlock_wheel_garage");
}

// ---- hood stickers ----

void GarageSystem::SelectHoodSticker(int i) {
  // Works like SelectSpoilerItem, except that a locked sticker leads to an ad whatever the
  // customization type.
  if (isRandomEventActive) return;
  const int s = Status(PrefKeys::kHoodSticker, i);
  lastSelectedHoodIndex = i;
  ChangeHoodSticker(i, activeCarIndex);
  if (s == PrefKeys::kOwned) {
    ResetHoodStickerSelecStatus();
    if (GarageMenuItem* cell = Cell(hoodStickerItems, i)) cell->ShowFrame(true);
    activeHoodSticker = i;
    PrefKeys::ActiveHoodSticker.Set(i);
    SetStatus(PrefKeys::kHoodSticker, i, PrefKeys::kEquipped);
    SetUnlockedItemToActiveCar();
  } else if (s == PrefKeys::kLocked) {
    Ref<GarageSystem> self = this;
    RequestRewarded(TavikGames::RewardedTypes::None, [self](int r) {
      if (self) self->HoodStickerRewardUnlock(r);
    });
  }
}

void GarageSystem::HoodStickerRewardUnlock(int result) {
  if (result != 1) return;
  const int i = lastSelectedHoodIndex;
  const PrefKeys::Int counter = PrefKeys::Video(PrefKeys::kHoodSticker, i);
  const int c = counter.Get() + 1;
  counter.Set(c);
  // The target is read with the cell label's guard: a list without item i (or an empty one, read
  // again from the remote key) unlocks the sticker with this ad rather than reading past the list.
  std::string list = _videoCounts;
  if (list.empty())
    if (const auto* remote = GameServices::Get().remoteConfig.get())
      list = remote->Get("Decals_Unlock_RW_Frequency").value_or("");
  const auto target = GarageRules::ListItem(list, i);
  if (!target)
    Debug::LogWarning("Decals_Unlock_RW_Frequency has no item " + std::to_string(i) + "; one ad unlocks the sticker");
  const int needed = target.value_or(1);
  // These two events go out for each counted ad, including those that do not unlock the sticker
  // yet. The one ending in _Unlock is sent when the target is reached.
  SendEvent("RW_Shop_Decal_Hood_" + std::to_string(i));
  SendEvent("RW_Shop_Decal_Hood");
  GarageMenuItem* cell = Cell(hoodStickerItems, i);
  // With a target of 3, counts 1 and 2 refresh the label and stop here, and the third ad unlocks
  // and equips the sticker.
  if (c < needed) {
    if (cell) cell->SetCounter(GarageRules::CounterLabel(c, needed));
    return;
  }
  ResetHoodStickerSelecStatus();
  SetStatus(PrefKeys::kHoodSticker, i, PrefKeys::kOwned);
  SelectHoodSticker(i);
  if (cell) {
    cell->ShowVideoIcon(false);
    cell->SetCounter("");
  }
  SendEvent("RW_Shop_Decal_Hood_" + std::to_string(i) + "_Unlock");
}

// ---- door stickers, bumpers, horns and roof lights ----

struct GarageSystem::PartSlot {
  // The family name of the saved lock status and ad counter; RaiseBuyData also builds the lock key
  // from it.
  const char* prefix;
  const char* unlockName;
  // Empty for door stickers, which SelectPart does not offer for ads.
  const char* rewardedEvent;
  PrefKeys::Int equippedKey;
  // This and lastSelected point at the garage system's own fields, so writing through a slot
  // changes the real state. A slot is built for a single call and must not outlive the system.
  int* active;
  int* lastSelected;
  std::vector<Ref<CustomItem>>* items;  // null for door stickers (their cells hold the items)
};

// Gathers what differs between the four kinds, so selecting, ad unlocks and purchases can share
// one path. Bumpers are the default case: a new kind without its own case here, in ResetPartFamily
// and in the preview switch would be handled as a bumper.
GarageSystem::PartSlot GarageSystem::Slot(PartKind kind) {
  switch (kind) {
    case PartKind::Door:
      return {PrefKeys::kDoorSticker, "Shop_Decal_Door",      "",     PrefKeys::ActiveDoorSticker,
              &activeDoorSticker,     &lastSelectedDoorIndex, nullptr};
    case PartKind::Horn:
      return {PrefKeys::kHorn,        "Shop_Horn", "RW_Shop_Horn", PrefKeys::ActiveHorn, &activeHorn,
              &lastSelectedHornIndex, &hornItems};
    case PartKind::RoofLight:
      return {PrefKeys::kRoofLight, "Shop_Roof_Light",           "RW_Shop_Roof_Light", PrefKeys::ActiveRoofLight,
              &activeRoofLight,     &lastSelectedRoofLightIndex, &roofLightItems};
    default:
      return {PrefKeys::kFrontBumper, "Shop_Front_Bumper",       "RW_Shop_Front_Bumper", PrefKeys::ActiveFrontBumper,
              &activeFrontBumper,     &lastSelectedFBumperIndex, &frontBumperItems};
  }
}

void GarageSystem::ResetPartFamily(PartKind kind) {
  switch (kind) {
    case PartKind::Door:
      ResetDoorStickerSelecStatus();
      break;
    case PartKind::Horn:
      ResetHornSelecStatus();
      break;
    case PartKind::RoofLight:
      ResetRoofLightSelecStatus();
      break;
    default:
      ResetFrontBumperSelecStatus();
      break;
  }
}

// Shared path of the four select methods. It previews the part, then acts on its status: owned is
// equipped, locked leads to an ad when rewarded is set, and otherwise to the buy popup or the one
// for too few coins.
void GarageSystem::SelectPart(PartKind kind, int i, int price, const std::string& sprite, bool rewarded) {
  // The popup's buy button buys the kind tapped last, even while a draw runs.
  OnBuyCustomItem.Clear();
  Ref<GarageSystem> self = this;
  OnBuyCustomItem.Add(this, [self, kind] {
    if (self) self->RaiseBuyData(kind);
  });
  if (isRandomEventActive) return;
  const PartSlot slot = Slot(kind);
  const int s = Status(slot.prefix, i);
  *slot.lastSelected = i;
  switch (kind) {
    case PartKind::Door:
      ChangeDoorSticker(i, activeCarIndex);
      break;
    case PartKind::Horn:
      ChangeHorn(i, activeCarIndex);
      // The horn sounds on any tap outside a draw, locked or not, so the player can hear it before
      // paying.
      HornSounds::Play(i);
      break;
    case PartKind::RoofLight:
      ChangeRoofLight(i, activeCarIndex);
      break;
    default:
      ChangeFrontBumper(i, activeCarIndex);
      break;
  }
  // A door sticker's item hangs on its menu cell, and its slot has a null item list. The kind must
  // be tested before slot.items is dereferenced.
  CustomItem* item = kind == PartKind::Door
                         ? (Cell(doorStickerItems, i) ? Cell(doorStickerItems, i)->customItem.get() : nullptr)
                         : Item(*slot.items, i);
  if (s == PrefKeys::kOwned) {
    ResetPartFamily(kind);
    if (kind == PartKind::Door) {
      if (GarageMenuItem* cell = Cell(doorStickerItems, i)) cell->ShowFrame(true);
    } else if (item) {
      item->SelectItem(true);
    }
    *slot.active = i;
    slot.equippedKey.Set(i);
    SetStatus(slot.prefix, i, PrefKeys::kEquipped);
    SetUnlockedItemToActiveCar();
    return;
  }
  // An equipped part stops here: it has been shown again and there is nothing to buy.
  if (s != PrefKeys::kLocked) return;
  // Door stickers go on to the coin path even when the rewarded flag is set.
  if (rewarded && kind != PartKind::Door) {
    RequestRewarded(TavikGames::RewardedTypes::None, [self, kind](int r) {
      if (self) self->PartRewardedUnlock(kind, r);
    });
    return;
  }
  // Kept for the purchase that may follow: RaiseBuyData passes the item on, and
  // UnlockCustomItemButtonFunc hands the sprite back to SelectPart.
  _lastShoppingSprite = sprite;
  _lastCustomItem = item;
  if (PrefKeys::GoldCounter.Get() < price) {
    if (_noMoneyStickerImage) _noMoneyStickerImage->sprite = sprite;
    if (_noMoneyPopup) _noMoneyPopup->SetActive(true);
    return;
  }
  ShowBuyPopup(sprite, price);
}

void GarageSystem::ShowBuyPopup(const std::string& sprite, int price) {
  if (_buyStickerImage) _buyStickerImage->sprite = sprite;
  if (_stickerPriceText) _stickerPriceText->text = std::to_string(price);
  if (_stickerBuyPopup) _stickerBuyPopup->SetActive(true);
  // The price shown is the one UnlockCustomItemButtonFunc later checks and charges, so the text
  // and this field have to be set together.
  _lastPrice = price;
}

void GarageSystem::CloseBuyPopups() {
  if (_stickerBuyPopup) _stickerBuyPopup->SetActive(false);
  if (_noMoneyPopup) _noMoneyPopup->SetActive(false);
}

void GarageSystem::SelectDoorSticker(int index, int price, const std::string& sprite, bool canBuyWithRW) {
  SelectPart(PartKind::Door, index, price, sprite, canBuyWithRW);
}
void GarageSystem::SelectFrontBumper(int index, int price, const std::string& sprite, bool canBuyWithRW) {
  SelectPart(PartKind::Bumper, index, price, sprite, canBuyWithRW);
}
void GarageSystem::SelectHorn(int index, int price, const std::string& sprite, bool canBuyWithRW) {
  SelectPart(PartKind::Horn, index, price, sprite, canBuyWithRW);
}
void GarageSystem::SelectRoofLight(int index, int price, const std::string& sprite, bool canBuyWithRW) {
  SelectPart(PartKind::RoofLight, index, price, sprite, canBuyWithRW);
}

// Counts an ad for the part tapped last and unlocks it once the count reaches the item's value.
// With a value of 3, the first two ads update the item's text and the third unlocks. If the item
// is not found the value is taken as 1, so a single ad is enough.
void GarageSystem::PartRewardedUnlock(PartKind kind, int result) {
  if (result != 1) return;
  const PartSlot slot = Slot(kind);
  const int i = *slot.lastSelected;
  CustomItem* item = slot.items ? Item(*slot.items, i) : nullptr;
  const PrefKeys::Int counter = PrefKeys::Video(slot.prefix, i);
  const int c = counter.Get() + 1;
  counter.Set(c);
  const int value = item ? item->GetValue() : 1;
  if (c < value) {
    if (item) item->SetVideoText(c);
    return;
  }
  ResetPartFamily(kind);
  // Ownership is saved before the item is told, so whatever it does next finds the part unlocked.
  SetStatus(slot.prefix, i, PrefKeys::kOwned);
  if (item) {
    item->SelectItem();
    item->RewardedUnlock();
  }
  SendEvent(std::string(slot.rewardedEvent) + "_" + std::to_string(i));
  SendEvent(slot.rewardedEvent);
}

void GarageSystem::FrontBumperRewardedUnlock(int result) { PartRewardedUnlock(PartKind::Bumper, result); }
void GarageSystem::HornRewardedUnlock(int result) { PartRewardedUnlock(PartKind::Horn, result); }
void GarageSystem::RoofLightRewardedUnlock(int result) { PartRewardedUnlock(PartKind::RoofLight, result); }

void GarageSystem::CustomItemBuyFunc() { OnBuyCustomItem.Invoke(); }

// Packs up everything a purchase needs for the part tapped last and raises it as one event. The
// arguments follow the parameter order of UnlockCustomItemButtonFunc.
void GarageSystem::RaiseBuyData(PartKind kind) {
  const PartSlot slot = Slot(kind);
  const int i = *slot.lastSelected;
  Ref<GarageSystem> self = this;
  // Both callbacks carry the kind with them, so the code that completes the purchase can reset and
  // select without knowing which family it is handling.
  auto reset = [self, kind] {
    if (self) self->ResetPartFamily(kind);
  };
  auto select = [self, kind](int index, int price, const std::string& sprite, bool rewarded) {
    if (self) self->SelectPart(kind, index, price, sprite, rewarded);
  };
  // The key is passed without its number, which the purchase appends: part 4 is saved under the
  // prefix, then _LockStatus4. It has to match the key Status reads, or the part would still look
  // locked after being paid for.
  SetBuyCustomItemData.Invoke(slot.unlockName, i, reset, std::string(slot.prefix) + "_LockStatus", select, i,
                              _lastCustomItem);
}

void GarageSystem::DoorStickerUnlockButtonFunc() { RaiseBuyData(PartKind::Door); }
void GarageSystem::UnlockFrontBumperFunc() { RaiseBuyData(PartKind::Bumper); }
void GarageSystem::UnlockHornFunc() { RaiseBuyData(PartKind::Horn); }
void GarageSystem::UnlockRoofLightFunc() { RaiseBuyData(PartKind::RoofLight); }

void GarageSystem::UnlockCustomItemButtonFunc(const std::string& unlockName, int index,
                                              const std::function<void()>& reset, const std::string& lockKey,
                                              const SelectWithPrice& select, int eventValue, CustomItem* item) {
  // The coins are compared again at the moment of purchase, because the balance may have changed
  // since the popup opened.
  if (PrefKeys::GoldCounter.Get() < _lastPrice) return;
  SpendAndReport(_lastPrice, unlockName.c_str());
  // For horn 4 the three events are Shop_Horn_4, Shop_Horn and Shop_Horn_4_Unlock.
  SendEvent(unlockName + "_" + std::to_string(eventValue));
  SendEvent(unlockName);
  SendEvent(unlockName + "_" + std::to_string(eventValue) + "_Unlock");
  if (reset) reset();
  // Must come before select, which reads this status: owned makes it equip the part, while locked
  // would bring the buy popup up again.
  PlayerPrefs::SetInt(lockKey + std::to_string(index), PrefKeys::kOwned);
  if (select) select(index, _lastPrice, _lastShoppingSprite, false);
  if (_stickerBuyPopup) _stickerBuyPopup->SetActive(false);
  if (item) item->HideBuyButton();
}

// ---- removal ----

void GarageSystem::DeselectSpoiler() {
  // Removal stores -1 for no part and lowers the status from equipped to owned, so the spoiler can
  // be fitted again without paying. The saved state is changed before the match vehicle is
  // refreshed, and the garage car is updated last.
  activeSpoilerIndex = -1;
  ResetSpoilerSelectStatus();
  PrefKeys::ActiveSpoiler.Set(-1);
  SetUnlockedItemToActiveCar();
  ChangeSpoiler(-1, activeCarIndex);
}
// Takes off an ordinary or a legend wheel alike, since the reset covers both families and they
// share one active index.
void GarageSystem::DeselectCosmetic() {
  activeCosmeticIndex = -1;
  ResetCosmeticSelectStatus();
  PrefKeys::ActiveCosmetic.Set(-1);
  SetUnlockedItemToActiveCar();
  ChangeCosmetic(-1, activeCarIndex);
}
void GarageSystem::DeSelectHoodSticker() {
  activeHoodSticker = -1;
  ResetHoodStickerSelecStatus();
  PrefKeys::ActiveHoodSticker.Set(-1);
  SetUnlockedItemToActiveCar();
  ChangeHoodSticker(-1, activeCarIndex);
}
void GarageSystem::DeSelectDoorSticker() {
  activeDoorSticker = -1;
  ResetDoorStickerSelecStatus();
  PrefKeys::ActiveDoorSticker.Set(-1);
  SetUnlockedItemToActiveCar();
  ChangeDoorSticker(-1, activeCarIndex);
}
void GarageSystem::DeSelectFrontBumper() {
  activeFrontBumper = -1;
  ResetFrontBumperSelecStatus();
  PrefKeys::ActiveFrontBumper.Set(-1);
  SetUnlockedItemToActiveCar();
  ChangeFrontBumper(-1, activeCarIndex);
}
// Removing a horn makes no sound here, because the horn is played in SelectPart and not in
// ChangeHorn.
void GarageSystem::DeSelectHorn() {
  activeHorn = -1;
  ResetHornSelecStatus();
  PrefKeys::ActiveHorn.Set(-1);
  SetUnlockedItemToActiveCar();
  ChangeHorn(-1, activeCarIndex);
}
void GarageSystem::DeSelectRoofLight() {
  activeRoofLight = -1;
  ResetRoofLightSelecStatus();
  PrefKeys::ActiveRoofLight.Set(-1);
  SetUnlockedItemToActiveCar();
  ChangeRoofLight(-1, activeCarIndex);
}
