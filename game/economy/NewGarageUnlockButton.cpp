/*
 * Lets a rewarded ad take the cover off a garage item: the tap starts the ad, the callback stores
 * the unlock, and CheckItemLabel reads it back on wake.
 */
#include "game/economy/NewGarageUnlockButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/PrefKeys.h"
#include "game/services/TavikGamesManager.h"

using namespace engine;

void NewGarageUnlockButton::CheckItemLabel() {
  if (!_itemKey.empty() && PrefKeys::GarageLabelUnlock(_itemKey).Get() == 1) gameObject()->SetActive(false);
}

void NewGarageUnlockButton::UnlockItemButtonFunction() {
  TavikGamesManager* ads = TavikGamesManager::instance.get();
  if (!ads || _itemKey.empty()) return;
  ads->customMessage = _itemKey;
  ads->RewardedType = TavikGames::RewardedTypes::Unlock_Garage_Label;
  Ref<NewGarageUnlockButton> self = this;
  // The ad may finish after this cover is destroyed, so the lambda holds a Ref and tests it before
  // use.
  ads->ShowAds(TavikGames::AdvertisingTypes::RewardedAds, [self](int r) {
    if (self) self->UnlockItemCallback(r);
  });
}

void NewGarageUnlockButton::UnlockItemCallback(int result) {
  if (result != 1) return;
  PrefKeys::GarageLabelUnlock(_itemKey).Set(1);
  gameObject()->SetActive(false);
}
