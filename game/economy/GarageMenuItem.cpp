/*
 * Draws the lock state of one garage cell and routes its tap. SetStatus reads the stored status,
 * lets GarageRules::LookOf turn it into a look, and then applies that look by item type to the
 * backgrounds, frame, video icon and counter. ButtonFunction passes the cell's index to the
 * GarageSystem operation for its type. The cell keeps no status of its own, so SetStatus must run
 * again after a stored status changes.
 */
#include "game/economy/GarageMenuItem.h"

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/CustomItem.h"
#include "game/economy/GarageRules.h"
#include "game/economy/GarageSystem.h"
#include "game/services/GameServices.h"
#include "game/services/SFXMenager.h"

using namespace engine;

namespace {

// Without a manager the mode is 1, in which locked spoilers and wheels show the lock overlay; in
// any other mode they show the video icon instead.
int CustomizationType() { return RemoteConfigManager::Instance ? RemoteConfigManager::Instance->customizationType : 1; }

// The hood-sticker ad targets; an empty scene list is read again from the remote key itself.
std::string StickerTargets() {
  std::string list = RemoteConfigManager::Instance ? RemoteConfigManager::Instance->stickerRWUnlockFrequencies : "";
  if (list.empty())
    if (const auto* remote = GameServices::Get().remoteConfig.get())
      list = remote->Get("Decals_Unlock_RW_Frequency").value_or("");
  return list;
}

}  // namespace

void GarageMenuItem::SetCounter(const std::string& text) {
  // An empty text hides the label, so callers clear the counter by passing "".
  if (videoCounterText) {
    videoCounterText->text = text;
    videoCounterText->gameObject()->SetActive(!text.empty());
  }
}

void GarageMenuItem::SetStatus(const std::string& prefsID, int index) {
  const int s = PrefKeys::LockStatus(prefsID, index).Get();
  const GarageRules::CellLook look = GarageRules::LookOf(s);
  // Must come before the switch: some branches turn the icon on for locked cells too, and a later
  // call here would undo that.
  ShowVideoIcon(look.videoIcon);
  switch (itemType) {
    case ItemType::Spoiler:
    case ItemType::Cosmetic:
      Show(unlockedBG, true);
      Show(lockedBG, !look.unlocked && CustomizationType() == 1);
      if (!look.unlocked && CustomizationType() != 1) ShowVideoIcon(true);
      ShowFrame(look.selected);
      break;
    case ItemType::LegendSpoiler:
    case ItemType::LegendCosmetic: {
      Show(unlockedBG, true);
      // Legend parts never show the lock overlay; a locked one is marked by the video icon and its
      // counter.
      Show(lockedBG, false);
      if (!look.unlocked) ShowVideoIcon(true);
      ShowFrame(look.selected);
      const char* family = itemType == ItemType::LegendSpoiler ? PrefKeys::kLegendSpoiler : PrefKeys::kLegendCosmetic;
      // Two ads unlock a legend part, so after one ad the label reads "1 / 2".
      SetCounter(look.unlocked ? "" : GarageRules::CounterLabel(PrefKeys::Video(family, index).Get(), 2));
      break;
    }
    case ItemType::HoodSticker: {
      Show(unlockedBG, true);
      Show(lockedBG, false);
      if (!look.unlocked) ShowVideoIcon(true);
      ShowFrame(look.selected);
      // Each sticker has its own target, picked by its index. With the list "3*5" and two ads
      // watched, sticker 1 shows "2 / 5"; sticker 2 has no entry, so its counter is hidden.
      const auto needed = GarageRules::ListItem(StickerTargets(), index);
      SetCounter(!look.unlocked && needed
                     ? GarageRules::CounterLabel(PrefKeys::Video(PrefKeys::kHoodSticker, index).Get(), *needed)
                     : "");
      break;
    }
    case ItemType::DoorSticker:
      Show(unlockedBG, true);
      Show(lockedBG, false);
      ShowFrame(look.selected);
      // An owned sticker has nothing left to buy. For a locked one the buying part is left as it
      // is.
      if (look.unlocked) HideCustomItem();
      break;
    default:
      // For the remaining types, cars and toy cars among them, exactly one of the two backgrounds
      // is switched on.
      Show(unlockedBG, look.unlocked);
      Show(lockedBG, !look.unlocked);
      ShowFrame(look.selected);
      break;
  }
}

void GarageMenuItem::ButtonFunction() {
  if (SFXMenager::instance) SFXMenager::instance->PlayTapSound();
  GarageSystem* g = GarageSystem::Instance.get();
  if (!g) return;
  switch (itemType) {
    case ItemType::RareCar:
      g->SelectRareItem(itemIndex);
      break;
    case ItemType::LegendCar:
      g->SelectLegendItem(itemIndex);
      break;
    case ItemType::ToyCar:
      g->SelectToyCar(itemIndex);
      break;
    case ItemType::Spoiler:
      g->SelectSpoilerItem(itemIndex);
      break;
    case ItemType::Cosmetic:
      g->SelectCosmeticItem(itemIndex);
      break;
    case ItemType::LegendSpoiler:
      g->SelectLegendSpoilerItem(itemIndex);
      break;
    case ItemType::LegendCosmetic:
      g->SelectLegendCosmeticItem(itemIndex);
      break;
    case ItemType::HoodSticker:
      g->SelectHoodSticker(itemIndex);
      break;
    case ItemType::SpoilerNone:
      g->DeselectSpoiler();
      break;
    case ItemType::CosmeticNone:
      g->DeselectCosmetic();
      break;
    case ItemType::HoodNone:
      g->DeSelectHoodSticker();
      break;
    case ItemType::DoorNone:
      g->DeSelectDoorSticker();
      break;
    case ItemType::F_BumperNone:
      g->DeSelectFrontBumper();
      break;
    case ItemType::HornNone:
      g->DeSelectHorn();
      break;
    case ItemType::RoofLightNone:
      g->DeSelectRoofLight();
      break;
    default:
      break;  // door stickers, bumpers, horns and roof lights are tapped through their CustomItem
  }
}

void GarageMenuItem::SetEnable() {
  // With no overlay there is nothing to fade, so showing the background is enough.
  if (!lockedBG) {
    Show(unlockedBG, true);
    return;
  }
  lockedBG->SetActive(false);
  Show(unlockedBG, true);
  // The tween callbacks hold Refs of their own and test them before use, so they do not depend on
  // this cell when the fade ends.
  Ref<GameObject> overlay = lockedBG;
  auto hide = [overlay] {
    if (overlay) overlay->SetActive(false);
  };
  // A CanvasGroup is preferred because its alpha fades the overlay together with its children; a
  // plain Image fades just its own colour.
  if (auto* group = lockedBG->GetComponent<CanvasGroup>()) {
    Ref<CanvasGroup> g = group;
    group->alpha = 1.f;
    Tween::Float(
        group, [g] { return g ? g->alpha : 0.f; },
        [g](float a) {
          if (g) g->alpha = a;
        },
        0.f, 0.25f)
        .OnComplete(hide);
  } else if (auto* image = lockedBG->GetComponent<Image>()) {
    Ref<Image> img = image;
    Tween::Fade(
        image, [img] { return img ? img->color : Color::clear(); },
        [img](Color c) {
          if (img) img->color = c;
        },
        0.f, 0.25f)
        .OnComplete([img, hide] {
          // The overlay keeps its look for the next time it is shown.
          if (img) img->color.a = 1.f;
          hide();
        });
  }
}

void GarageMenuItem::HideCustomItem() {
  if (customItem) customItem->HideBuyButton();
}

void GarageMenuItem::SetPriceText(int price) {
  // Cells without a buying part ignore the price.
  if (customItem) customItem->SetPrice(price);
}

void GarageMenuItem::SetImagesResolutions(Vector2 size, Vector2 position1, Vector2 position2) {
  // The reference values are stored even when a picture is absent. Both pictures share one size
  // but have separate positions.
  myOriginalItemImageResolution = size;
  myOriginalItemImagePosition1 = position1;
  myOriginalItemImagePosition2 = position2;
  if (itemImage1)
    if (auto* rt = itemImage1->GetComponent<RectTransform>()) {
      rt->SetSizeDelta(size);
      rt->SetAnchoredPosition(position1);
    }
  if (itemImage2)
    if (auto* rt = itemImage2->GetComponent<RectTransform>()) {
      rt->SetSizeDelta(size);
      rt->SetAnchoredPosition(position2);
    }
}
