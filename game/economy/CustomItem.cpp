/*
 * Drives one accessory tile in the garage menu. LoadData reads the tile's value from the remote
 * list of its type and decides whether it is a coin price or a number of ads, and SetStatus then
 * shows the matching controls for the saved lock state. A tap passes the same value and payment
 * kind to GarageSystem, so LoadData has to run before the tile is tapped.
 */
#include "game/economy/CustomItem.h"

#include "engine/core/Debug.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/GarageRules.h"
#include "game/economy/GarageSystem.h"
#include "game/services/SFXMenager.h"

using namespace engine;
using Type = GarageMenuItem::ItemType;

// The prefix selects the saved lock and video counters, so it must match the type used in
// RemoteList and SelectItem. Types without their own case count as front bumpers in all three.
const char* CustomItem::Prefix() const {
  switch (_itemType) {
    case Type::DoorSticker:
      return PrefKeys::kDoorSticker;
    case Type::Horn:
      return PrefKeys::kHorn;
    case Type::RoofLight:
      return PrefKeys::kRoofLight;
    default:
      return PrefKeys::kFrontBumper;
  }
}

std::string CustomItem::RemoteList() const {
  const RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
  if (!rc) return "";
  switch (_itemType) {
    case Type::DoorSticker:
      return rc->stickerUnlockCoins;
    case Type::Horn:
      return rc->hornItemValues;
    case Type::RoofLight:
      return rc->roofLightItemValues;
    default:
      return rc->frontBumperItemValues;
  }
}

void CustomItem::SelectItem() {
  if (SFXMenager::instance) SFXMenager::instance->PlayTapSound();
  GarageSystem* g = GarageSystem::Instance.get();
  if (!g) return;
  const std::string sprite = _myItemImage ? _myItemImage->sprite : std::string();
  switch (_itemType) {
    case Type::DoorSticker:
      g->SelectDoorSticker(_itemID, _myValue, sprite, false);
      break;
    case Type::Horn:
      g->SelectHorn(_itemID, _myValue, sprite, canBuyWithRewarded);
      break;
    case Type::RoofLight:
      g->SelectRoofLight(_itemID, _myValue, sprite, canBuyWithRewarded);
      break;
    default:
      g->SelectFrontBumper(_itemID, _myValue, sprite, canBuyWithRewarded);
      break;
  }
}

void CustomItem::SelectItem(bool selected) { Show(_edgeObject, selected); }

bool CustomItem::LoadData() {
  const std::string list = RemoteList();
  // Item 4 of a list that holds only 5 and 8 takes the last number, 8.
  auto v = GarageRules::ListItem(list, _itemID);
  if (!v) {
    // A short or malformed list: the last item that is a number, else a single ad.
    const auto all = RemoteConfigManager::IntList(list, Prefix());
    v = all.empty() ? 1 : all.back();
    Debug::LogWarning(std::string("the ") + Prefix() + " price list has no item " + std::to_string(_itemID) +
                      "; using " + std::to_string(*v));
  }
  _myValue = *v;
  // Door stickers are always bought with coins.
  canBuyWithRewarded = _itemType != Type::DoorSticker && GarageRules::IsRewardedValue(_myValue);
  // SetStatus reads both the value and the payment kind, so it comes after they are set.
  SetStatus(Prefix());
  return canBuyWithRewarded;
}

void CustomItem::SetStatus(const std::string& prefix) {
  const int s = PrefKeys::LockStatus(prefix, _itemID).Get();
  Show(_videoIcon, s == PrefKeys::kWonUnclaimed);
  if (_myItemImage) _myItemImage->gameObject()->SetActive(true);
  // The bool argument selects the overload that only switches the edge highlight; the one without
  // arguments plays a sound and calls the garage.
  SelectItem(s == PrefKeys::kEquipped || s > PrefKeys::kWonUnclaimed);
  // Both texts are hidden first, so a tile that is no longer locked keeps no old price or counter.
  if (_videoCounterText) _videoCounterText->gameObject()->SetActive(false);
  if (_itemPriceText) _itemPriceText->gameObject()->SetActive(false);
  if (s != PrefKeys::kLocked) {
    Show(_buyButton, false);
    return;
  }
  // A locked tile offers one way to pay: the ad icon with its progress, or the price with the buy
  // button.
  if (canBuyWithRewarded) {
    Show(_videoIcon, true);
    Show(_buyButton, false);
    SetVideoText(PrefKeys::Video(prefix, _itemID).Get());
  } else {
    SetPrice(_myValue);
    Show(_buyButton, true);
  }
}

void CustomItem::SetPrice(int price) {
  if (!_itemPriceText) return;
  _itemPriceText->text = std::to_string(price);
  _itemPriceText->gameObject()->SetActive(true);
}

void CustomItem::SetVideoText(int watched) {
  if (!_videoCounterText) return;
  // The tile's value serves here as the number of ads needed, not as a price.
  _videoCounterText->text = GarageRules::CounterLabel(watched, _myValue);
  _videoCounterText->gameObject()->SetActive(true);
}

// Clears only the ad controls; the saved state and the highlight are left to other calls.
void CustomItem::RewardedUnlock() {
  Show(_videoIcon, false);
  if (_videoCounterText) _videoCounterText->gameObject()->SetActive(false);
}

void CustomItem::HideBuyButton() {
  Show(_buyButton, false);
  if (_itemPriceText) _itemPriceText->gameObject()->SetActive(false);
}
