/*
 * Runs one visit to the chest room, from choosing its best prize to leaving for the next level.
 * Awake arranges the car pictures, then Start fixes the visit number and the best prize before a
 * chest can be tapped. Each accepted tap goes through ButtonClicked to SetReward, which pays
 * either that prize or random coins. Two counters drive this: _clickCount covers the current batch
 * of three keys and returns to zero after a rewarded ad, while _totalClickCount runs on through
 * the visit and decides which chest holds the best prize. NoThanksButton ends the visit once,
 * guarded by isLeaving.
 */
#include "game/economy/ChestRoomController.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/ChestButtonHandler.h"
#include "game/economy/GarageCatalogue.h"
#include "game/economy/GarageSystem.h"
#include "game/match/MatchLists.h"
#include "game/services/GameServices.h"
#include "game/services/SFXMenager.h"
#include "game/services/TavikGamesManager.h"
#include "game/ui/UIManager.h"

using namespace engine;
using PrizeKind = ChestRoomRules::PrizeKind;

namespace {
const RemoteConfigManager* Rc() { return RemoteConfigManager::Instance.get(); }

void Show(const Ref<GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}

// Falls back to the saved level counter when no GameManager is present, so the value must be read
// before that counter is advanced.
int ActiveLevel() { return GameManager::Instance ? GameManager::Instance->activeLevel : PrefKeys::LevelCounter.Get(); }

// Grows an object from nothing.
void GrowIn(GameObject* g, float delay) {
  if (!g) return;
  g->SetActive(true);
  Transform* t = g->transform();
  // An earlier tween on the same transform would compete for the scale, so it is ended before the
  // object is set to zero. The object is active but has no size until the delay has passed.
  Tween::Kill(t);
  t->SetLocalScale(Vector3::zero());
  Tween::Scale(t, 1.f, 0.5f).SetEase(Ease::OutBack).SetDelay(delay);
}

// ChooseBest uses this as the limit for item indexes: with 6 rare cars in the catalogue, indexes 0
// to 5 can be offered and entry 6 is skipped.
int FamilyCount(PrizeKind kind) {
  const GarageCatalogue& g = GarageCatalogue::Get();
  switch (kind) {
    case PrizeKind::RareCar:
      return g.rareCars;
    case PrizeKind::LegendCar:
      return g.legendCars;
    case PrizeKind::Spoiler:
      return g.spoilers;
    case PrizeKind::LegendSpoiler:
      return g.legendSpoilers;
    case PrizeKind::Wheel:
      return g.wheels;
    case PrizeKind::LegendWheel:
      return g.legendWheels;
    default:
      return 0;
  }
}

const char* KindLabel(PrizeKind kind) {
  switch (kind) {
    case PrizeKind::RareCar:
      return "NEW CAR";
    case PrizeKind::LegendCar:
      return "LEGEND CAR";
    case PrizeKind::Spoiler:
      return "SPOILER";
    case PrizeKind::LegendSpoiler:
      return "LEGEND SPOILER";
    case PrizeKind::Wheel:
      return "WHEELS";
    case PrizeKind::LegendWheel:
      return "LEGEND WHEELS";
    default:
      return "";
  }
}
}  // namespace

void ChestRoomController::Awake() {
  Instance = this;
  SetGarageCars();
}

void ChestRoomController::OnDestroy() {
  // Cleared only by the room that is still registered, so destroying an older room can't wipe the
  // reference to a newer one.
  if (Instance.get() == this) Instance = nullptr;
}

// Position p in the remote order selects a slot and the number stored there selects the car model.
// The rare slots come first and the legend slots follow: with 8 rare pictures, p = 9 fills legend
// slot 1. Slots beyond the end of the order keep the picture they had.
void ChestRoomController::SetGarageCars() {
  const RemoteConfigManager* rc = Rc();
  _carSortArray = MatchLists::ParseInts(rc ? rc->carSortArray : std::string());
  const size_t rare = rareCarSprites.size(), legend = legendCarSprites.size();
  for (size_t p = 0; p < rare + legend && p < _carSortArray.size(); ++p) {
    const int model = _carSortArray[p];
    // A model number without a picture leaves its slot unchanged and does not shift the later
    // ones.
    if (model < 0 || model >= static_cast<int>(_allCarSprites.size())) continue;
    (p < rare ? rareCarSprites[p] : legendCarSprites[p - rare]) = _allCarSprites[static_cast<size_t>(model)];
  }
}

// The order matters here: the visit number and the best prize are set before any tap can ask for a
// reward. The chest icons start to pulse after 0.5 seconds, when the room's own growth from zero
// has run its time.
void ChestRoomController::Start() {
  Transform* t = transform();
  t->SetLocalScale(Vector3::zero());
  Tween::Scale(t, 1.f, 0.5f).SetEase(Ease::OutBack);
  Show(moneyUI, true);
  // The saved counter moves on as soon as the room opens, and the visit keeps the value from
  // before. A stored 4 becomes 5, and this visit works with index 4 in the schedule and the coin
  // lists.
  PrefKeys::ChestLevel.Set(PrefKeys::ChestLevel.Get() + 1);
  _chestLevel = PrefKeys::ChestLevel.Get() - 1;
  GetRandomCar();
  Invoke([this] { ChestIconTweenAnims(); }, 0.5f);
  if (topBestShines)
    Tween::LocalRotate(topBestShines->transform(), Vector3{0.f, 0.f, -360.f}, 8.f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1)
        .SetRelative();
  _clickCount = _totalClickCount = 0;
  _chestRewardCounterArray = MatchLists::ParseInts(Rc() ? Rc()->chestCounterArray : std::string());
  Show(getThreeMoreButton, false);
  Show(noThanksButton, false);
}

// ---- the best prize ----

void ChestRoomController::GetRandomCar() {
  const RemoteConfigManager* rc = Rc();
  const std::vector<int> order = MatchLists::ParseInts(rc ? rc->chestRoomRewardSort : std::string());
  ChestRoomRules::Garage garage;
  // The rules see the garage only through these callbacks, so lock states are read from the
  // preferences at the moment of the search.
  garage.status = [](PrizeKind k, int i) { return PrefKeys::LockStatus(ChestRoomRules::Family(k), i).Get(); };
  garage.count = FamilyCount;
  garage.currentProgressionCar = PrefKeys::CurrentProgressionCar.Get();
  bestPrizePosition = ChestRoomRules::ChooseBest(order, PrefKeys::RewardSort.Get(), garage, bestPrize);
  const int i = bestPrize.index;
  _isSelectedFromRareCar = bestPrize.kind == PrizeKind::RareCar;
  _isSelectedFromLegendCar = bestPrize.kind == PrizeKind::LegendCar;
  _isSelectedFromRareSpoiler = bestPrize.kind == PrizeKind::Spoiler;
  _isSelectedFromLegendSpoiler = bestPrize.kind == PrizeKind::LegendSpoiler;
  _isSelectedFromRareCosmetic = bestPrize.kind == PrizeKind::Wheel;
  _isSelectedFromLegendCosmetic = bestPrize.kind == PrizeKind::LegendWheel;
  if (_isSelectedFromRareCar) _selectedRndRareCar = i;
  if (_isSelectedFromLegendCar) _selectedRndLegendCar = i;
  if (_isSelectedFromRareSpoiler) _selectedRareSpoiler = i;
  if (_isSelectedFromLegendSpoiler) _selectedLegendSpoiler = i;
  if (_isSelectedFromRareCosmetic) _selectedRareCosmetic = i;
  if (_isSelectedFromLegendCosmetic) _selectedLegendCosmetic = i;
  // Separates the six item kinds from coins and from no prize; only items have a picture, a tint
  // and a label.
  const bool item = bestPrize.kind != PrizeKind::None && bestPrize.kind != PrizeKind::Coins;
  if (topBestRewardObj) topBestRewardObj->SetActive(item);
  if (topBestRewardIcon) {
    // Without a surrounding object to switch, the icon's own object is shown or hidden instead.
    if (!topBestRewardObj) topBestRewardIcon->gameObject()->SetActive(item);
    if (item) {
      topBestRewardIcon->sprite = PictureOf(bestPrize.kind, i);
      topBestRewardIcon->color = TintOf(bestPrize.kind, i);
    }
  }
  if (topBestRewardLabel) topBestRewardLabel->text = item ? KindLabel(bestPrize.kind) : "";
  if (bestPrize.kind == PrizeKind::Coins) {
    Show(topBestGoldReward, true);
    if (topBestGoldRewardText) topBestGoldRewardText->text = std::to_string(bestPrize.coins);
  } else if (bestPrize.kind == PrizeKind::None) {
    // The order is used up: the scene's own coin prize stays on show.
    Show(topBestGoldReward, true);
  } else {
    Show(topBestGoldReward, false);
  }
}

// An index outside the list gives an empty name instead of reading past the end, so a family may
// have fewer pictures than items.
std::string ChestRoomController::PictureOf(PrizeKind kind, int index) const {
  const std::vector<std::string>* list = nullptr;
  switch (kind) {
    case PrizeKind::RareCar:
      list = &rareCarSprites;
      break;
    case PrizeKind::LegendCar:
      list = &legendCarSprites;
      break;
    case PrizeKind::Spoiler:
      list = &rareSpoilerSprites;
      break;
    case PrizeKind::LegendSpoiler:
      list = &legendSpoilerSprites;
      break;
    case PrizeKind::Wheel:
      list = &rareCosmeticSprites;
      break;
    case PrizeKind::LegendWheel:
      list = &legendCosmeticSprites;
      break;
    default:
      return {};
  }
  return index >= 0 && index < static_cast<int>(list->size()) ? (*list)[static_cast<size_t>(index)] : std::string();
}

Color ChestRoomController::TintOf(PrizeKind kind, int index) const {
  if (carColors.empty()) return Color::white();
  // Each family starts at a different place in the palette, so equal indexes in two families need
  // not share a tint. For the other kinds the start is 3 plus the enum value: a spoiler has value
  // 3 and starts at 6, so spoiler 5 with 10 colours takes (5 + 6) % 10 = colour 1.
  const int offset = kind == PrizeKind::LegendCar ? 8 : (kind == PrizeKind::RareCar ? 0 : 3 + static_cast<int>(kind));
  return carColors[static_cast<size_t>((index + offset) % static_cast<int>(carColors.size()))];
}

// ---- opening chests ----

ChestButtonHandler* ChestRoomController::Handler(int i) const {
  if (i < 0 || i >= static_cast<int>(chestRoomButtons.size()) || !chestRoomButtons[static_cast<size_t>(i)])
    return nullptr;
  return chestRoomButtons[static_cast<size_t>(i)]->gameObject()->GetComponent<ChestButtonHandler>();
}

void ChestRoomController::ButtonClicked(int val) {
  // The fourth tap of a batch is refused here until an ad resets the count; taps during leaving
  // are refused too. A chest that is already open costs no key.
  if (_clickCount >= 3 || isLeaving) return;
  ChestButtonHandler* h = Handler(val);
  if (!h || h->isOpened) return;
  // Both counters must rise before SetReward, which compares the total with a chest number that
  // starts at 1.
  ++_clickCount;
  ++_totalClickCount;
  SetReward(val);
  h->isOpened = true;
  Show(h->chestIcon, false);
  Button* b = chestRoomButtons[static_cast<size_t>(val)].get();
  if (auto* img = b->gameObject()->GetComponent<Image>()) {
    img->sprite = unlockedBG;
    img->color = unlockedColor;
  }
  b->interactable = false;
  // Keys disappear from the front of the list: the first tap of a batch hides key 0 and the third
  // hides key 2.
  if (_clickCount - 1 < static_cast<int>(keyObject.size()))
    Show(keyObject[static_cast<size_t>(_clickCount - 1)], false);
  if (_clickCount < 3) return;
  // After two rewarded batches no further offer is made and the room closes by itself after 2
  // seconds. The handle is kept so that leaving earlier can cancel the timer.
  if (_rewardedCount > 1) {
    noThanksInvoke_ = Invoke([this] { NoThanksButton(); }, 2.f);
    return;
  }
  ShowEndButtons();
}

void ChestRoomController::ShowEndButtons() {
  StopChestIconTweens();
  if (getThreeMoreButton) {
    GrowIn(getThreeMoreButton.get(), 0.1f);
    // The pulse waits 0.9 seconds because the growth started above takes 0.1 + 0.5 = 0.6 seconds,
    // and both change the same scale.
    Tween::PunchScale(getThreeMoreButton->transform(), Vector3::one() * 0.1f, 1.f, 1, 1.f).SetDelay(0.9f).SetLoops(-1);
  }
  const float delay = Rc() ? Rc()->getButtonDelay : 1.f;
  GrowIn(noThanksButton.get(), delay);
}

// Pays the chest just opened. With a target of 5, the first three chests pay random coins, and the
// best prize appears only in the second chest after a rewarded ad. Every path leaves the chest's
// face filled in; coin paths also record the amount and add it through the UIManager.
void ChestRoomController::SetReward(int buttonID) {
  ChestButtonHandler* h = Handler(buttonID);
  if (!h) return;
  const int v = _chestLevel;
  const int n = _totalClickCount;
  // Visits past the end of the schedule still pay out through its last entry, but play no sound.
  const bool inList = v < static_cast<int>(_chestRewardCounterArray.size());
  const int target = ChestRoomRules::TargetChest(_chestRewardCounterArray, v);
  SFXMenager* sfx = SFXMenager::instance.get();
  // The flag keeps the best prize to one per visit, even if this method is called again at the
  // same count.
  if (n == target && !isBestPrizeGiven) {
    isBestPrizeGiven = true;
    if (bestPrize.kind != PrizeKind::None && bestPrize.kind != PrizeKind::Coins) {
      GiveBestItem(h);
    } else {
      int amount = bestPrize.coins;
      // With no prize left in the order, the amount is taken from the text on show at the top, so
      // what the player sees is what is paid. Text that is no number, or a negative one, pays 0.
      if (bestPrize.kind == PrizeKind::None) {
        const std::string shown = topBestGoldRewardText ? topBestGoldRewardText->text : std::string();
        if (!MatchLists::ToInt(shown, amount) || amount < 0) {
          Debug::LogWarning("the chest room's coin prize '" + shown + "' is no amount; paying 0");
          amount = 0;
        }
      }
      if (h->goldRewardAmountText) h->goldRewardAmountText->text = std::to_string(amount);
      Show(h->goldRewardObj, true);
      h->paidCoins = amount;
      lastPaid = amount;
      if (UIManager::Instance) UIManager::Instance->GiveScoreForChest(amount);
    }
    // The best prize leaves the order only now that its chest is open.
    PrefKeys::RewardSort.Set(ChestRoomRules::NextRewardSort(bestPrizePosition, bestPrize, PrefKeys::RewardSort.Get()));
    if (inList && sfx) sfx->PlayEngineSound();
    return;
  }
  // The text is shown as it was generated and parsed back for the payment, so the label and the
  // amount agree.
  const std::string text = GetRandomMoney();
  int amount = 0;
  MatchLists::ToInt(text, amount);
  if (h->goldRewardAmountText) h->goldRewardAmountText->text = text;
  Show(h->goldRewardObj, true);
  h->paidCoins = amount;
  lastPaid = amount;
  if (UIManager::Instance) UIManager::Instance->GiveScoreForChest(amount);
  if (inList && sfx) sfx->PlayCoinOnClickSound();
}

void ChestRoomController::GiveBestItem(ChestButtonHandler* h) {
  const PrizeKind kind = bestPrize.kind;
  const int i = bestPrize.index;
  if (h->carRewardObj) {
    h->carRewardObj->SetActive(true);
    Tween::PunchScale(h->carRewardObj->transform(), Vector3::one() * 0.4f, 0.3f, 1, 1.f);
  }
  if (h->carRewardIconImage) {
    h->carRewardIconImage->sprite = PictureOf(kind, i);
    h->carRewardIconImage->color = TintOf(kind, i);
  }
  if (h->carRewardLabel) h->carRewardLabel->text = KindLabel(kind);
  // Ownership is saved before the remote config and the garage are checked, so the item is kept
  // even when it can't be equipped at once.
  PrefKeys::LockStatus(ChestRoomRules::Family(kind), i).Set(PrefKeys::kOwned);
  lastPaid = 0;
  const RemoteConfigManager* rc = Rc();
  GarageSystem* garage = GarageSystem::Instance.get();
  if (!rc || !garage) return;
  // Each family has its own remote switch for equipping a new item right away. The old selection
  // is reset before the new one is made; in the other order the reset would undo it.
  switch (kind) {
    case PrizeKind::RareCar:
    case PrizeKind::LegendCar:
      if (!rc->autoSelectChestCar) return;
      garage->ResetSelectStatus();
      if (kind == PrizeKind::RareCar) garage->SelectRareItem(i);
      else garage->SelectLegendItem(i);
      return;
    case PrizeKind::Spoiler:
    case PrizeKind::LegendSpoiler:
      if (!rc->autoSelectSpoiler) return;
      garage->ResetSpoilerSelectStatus();
      if (kind == PrizeKind::Spoiler) garage->SelectSpoilerItem(i);
      else garage->SelectLegendSpoilerItem(i);
      return;
    case PrizeKind::Wheel:
    case PrizeKind::LegendWheel:
      if (!rc->autoSelectCosmetic) return;
      garage->ResetCosmeticSelectStatus();
      if (kind == PrizeKind::Wheel) garage->SelectCosmeticItem(i);
      else garage->SelectLegendCosmeticItem(i);
      return;
    default:
      return;
  }
}

// The visit picks a list by its tens and a range by its last digit: visit 12 uses list 20, item 2.
// If that range is "50-100", there are 10 steps of 5 coins, and step 3 pays 65.
std::string ChestRoomController::GetRandomMoney() {
  const RemoteConfigManager* rc = Rc();
  const int v = _chestLevel;
  std::string list;
  if (rc) {
    switch (ChestRoomRules::MoneyListFor(v)) {
      case 10:
        list = rc->chestLevelMoney10;
        break;
      case 20:
        list = rc->chestLevelMoney20;
        break;
      case 30:
        list = rc->chestLevelMoney30;
        break;
      case 40:
        list = rc->chestLevelMoney40;
        break;
      default:
        list = rc->chestLevelMoney50;
        break;
    }
  }
  const std::string range = ChestRoomRules::RangeFor(RemoteConfigManager::SplitList(list), v);
  int m = 0, steps = 0;
  // An empty range has no dash, so it ends here as well and the chest still pays something.
  if (!ChestRoomRules::ParseRange(range, m, steps)) {
    Debug::LogWarning("chest room coin range '" + range + "' is no range; paying 50");
    return "50";
  }
  return std::to_string(ChestRoomRules::Amount(m, Random::Range(0, steps + 1)));
}

void ChestRoomController::StopChestIconTweens() {
  for (auto& b : chestRoomButtons) {
    ChestButtonHandler* h = b ? b->gameObject()->GetComponent<ChestButtonHandler>() : nullptr;
    if (!h || !h->chestIcon) continue;
    Tween::Kill(h->chestIcon->transform());
    // Ending a pulse midway would leave the icon at an odd size, so its scale is put back to
    // normal.
    h->chestIcon->transform()->SetLocalScale(Vector3::one());
  }
}

void ChestRoomController::ChestIconTweenAnims() {
  // Old loops are ended first, since this runs again after each rewarded batch and a second loop
  // would be added to the first.
  StopChestIconTweens();
  for (auto& b : chestRoomButtons) {
    ChestButtonHandler* h = b ? b->gameObject()->GetComponent<ChestButtonHandler>() : nullptr;
    if (!h || !h->chestIcon) continue;
    Tween::PunchScale(h->chestIcon->transform(), Vector3::one() * 0.15f, 1.f, 1, 1.f).SetLoops(-1);
  }
}

// ---- more keys and leaving ----

void ChestRoomController::RewardAds_ForThreeMore() {
  if (isLeaving) return;
  if (auto* a = GameServices::Get().analytics.get()) a->Event("RW_Chest_Started", ActiveLevel());
  TavikGamesManager* hub = TavikGamesManager::instance.get();
  if (!hub) return;
  hub->RewardedType = TavikGames::RewardedTypes::None;
  hub->customMessage = "RW_Chest";
  // The ad may finish after the room is destroyed; the callback holds a Ref and tests it before
  // use.
  Ref<ChestRoomController> self(this);
  hub->ShowAds(TavikGames::AdvertisingTypes::RewardedAds, [self](int v) {
    if (self) self->GetThreeMoreFromRewardAds(v);
  });
}

void ChestRoomController::GetThreeMoreFromRewardAds(int returnVal) {
  // Only a result of 1 grants keys. The count test also stops a repeated callback: the first sets
  // the count to 0, so a second one finds it below 3 and does nothing.
  if (returnVal != 1 || isLeaving || _clickCount < 3) return;
  ++_rewardedCount;
  for (auto* g : {&getThreeMoreButton, &noThanksButton})
    if (*g) {
      // The waiting growth and the endless pulse are both ended before the button is hidden, so
      // the next GrowIn starts fresh.
      Tween::Kill((*g)->transform());
      (*g)->SetActive(false);
    }
  for (auto& k : keyObject) Show(k, true);
  // Only the batch count restarts. The total goes on, so the next chest is number 4 of the visit.
  _clickCount = 0;
  Invoke([this] { ChestIconTweenAnims(); }, 0.5f);
  if (auto* a = GameServices::Get().analytics.get()) a->Event("RW_Chest", ActiveLevel());
}

void ChestRoomController::NoThanksButton() {
  // The button and the timed close after the last batch may both come: the room is left once.
  if (isLeaving) return;
  isLeaving = true;
  if (noThanksInvoke_) CancelInvoke(noThanksInvoke_);
  // Read once before the counter is saved, because ActiveLevel may read that same counter; a later
  // call could return the advanced level.
  const int level = ActiveLevel();
  PrefKeys::LevelCounter.Set(level + 1);
  TavikGamesManager::vibrationType(TavikGames::VibrateTypes::Success);
  TavikGamesManager::gameStateEvent(TavikGames::EventTypes::Complete, level + 1);
  for (int i = 0; i < 3; ++i) PrefKeys::FreeUpgradeWReward(i).Set(0);
  const RemoteConfigManager* rc = Rc();
  if (rc && rc->chestSystemType == 1) {
    // The room runs no more routines once hidden: the scene manager's own timer loads the level.
    if (GameManager::Instance) {
      GameManager::Instance->Invoke(
          [] {
            // One second later the room may have been destroyed, so it is looked up again; without
            // it the scene is loaded directly and no ad is requested.
            if (ChestRoomController::Instance) ChestRoomController::Instance->GetAds();
            else SceneManager::LoadScene(1);
          },
          1.f);
    } else {
      GetAds();
    }
  } else if (UIManager::Instance) {
    UIManager::Instance->LevelEnd();
  }
  gameObject()->SetActive(false);
}

// The scene load follows the ad request directly and does not wait for a result.
void ChestRoomController::GetAds() {
  const RemoteConfigManager* rc = Rc();
  if (rc && rc->interstitialBeforeLevelCompleted && TavikGamesManager::instance)
    TavikGamesManager::instance->ShowInterstitialAndBannerAds(TavikGames::AdvertisingTypes::Interstitial);
  SceneManager::LoadScene(1);
}
