// The garage's cars: taps on car cells, the paid rare-car draw and its animation, the rewarded
// unlocks of legend and toy cars, the free coins, and the statistics cards.
#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/CarPlatform.h"
#include "game/economy/CarStatItem.h"
#include "game/economy/GarageCatalogue.h"
#include "game/economy/GarageMenuItem.h"
#include "game/economy/GarageRules.h"
#include "game/economy/GarageSystem.h"
#include "game/economy/UpgradeLinks.h"
#include "game/services/GameServices.h"
#include "game/services/SFXMenager.h"

using namespace engine;

namespace {

// Stored lock status of item i in a family; the preference store is the source of truth, and the
// cells' frames and locks only mirror it.
int Status(const char* family, int i) { return PrefKeys::LockStatus(family, i).Get(); }
void SetStatus(const char* family, int i, int s) { PrefKeys::LockStatus(family, i).Set(s); }

// Level number for analytics: the stored counter starts at 0, so counter 4 is reported as level 5.
// Without a GameManager the preference supplies the value.
int OneBasedLevel() {
  return (GameManager::Instance ? GameManager::Instance->activeLevel : PrefKeys::LevelCounter.Get()) + 1;
}

void SendEvent(const std::string& name) {
  if (auto* analytics = GameServices::Get().analytics.get()) analytics->Event(name, OneBasedLevel());
}

// Gives null both for an index outside the list and for an empty reference, so callers need a
// single null check even when the cells were not laid out.
GarageMenuItem* Cell(const std::vector<Ref<GarageMenuItem>>& cells, int i) {
  return i >= 0 && static_cast<size_t>(i) < cells.size() ? cells[static_cast<size_t>(i)].get() : nullptr;
}

void EngineSound() {
  if (SFXMenager::instance) SFXMenager::instance->PlayEngineSound();
}
void TapSound() {
  if (SFXMenager::instance) SFXMenager::instance->PlayTapSound();
}

}  // namespace

CarPlatform* GarageSystem::platform() const { return platform_.get(); }

// Garage positions run through the rare cars first and the legend cars after them, so the number
// of rare cars is also the position of the first legend car. With 9 rare cars, legend car 2 stands
// at position 11.
int GarageSystem::GetSpecialIndex() const {
  return rareCarItems.empty() ? GarageCatalogue::Get().rareCars : static_cast<int>(rareCarItems.size());
}

// Counts the locks that the cells show, not the stored statuses, so a cell must have been
// refreshed after its status changed for the count to be right.
int GarageSystem::GetLockedCount(const std::vector<Ref<GarageMenuItem>>& cells) {
  return static_cast<int>(
      std::count_if(cells.begin(), cells.end(), [](const Ref<GarageMenuItem>& c) { return c && c->lockShown(); }));
}

// Translates a garage position into a car model through the sort array. With {2, 0, 1}, position 0
// gives the name of model 2. A position beyond the array is taken as the model itself, and a model
// without a name gives an empty string.
std::string GarageSystem::CarName(int position) const {
  int model = position;
  if (position >= 0 && static_cast<size_t>(position) < _carSortArray.size())
    model = _carSortArray[static_cast<size_t>(position)];
  if (model >= 0 && static_cast<size_t>(model) < _garageCarNames.size())
    return _garageCarNames[static_cast<size_t>(model)];
  return {};
}

void GarageSystem::ShowCarOnPlatform(int position, bool unlocked) {
  if (platform_) platform_->ChangeCar(position, unlocked);
  ShowCarStats(position);
}

// The card's data is looked up by model but the lock status by position, because statuses are
// stored per family and index. Legend positions have the rare count subtracted first.
void GarageSystem::ShowCarStats(int position) {
  int model = position;
  if (position >= 0 && static_cast<size_t>(position) < _carSortArray.size())
    model = _carSortArray[static_cast<size_t>(position)];
  if (_shownCarStats && model >= 0 && static_cast<size_t>(model) < _allCarStats.size())
    _shownCarStats->SetData(_allCarStats[static_cast<size_t>(model)]);
  if (_shownCarName) {
    // Only the locked status hides the name. A car that is won but not yet claimed already shows
    // its real one.
    const bool locked = position < GetSpecialIndex()
                            ? Status(PrefKeys::kRare, position) == PrefKeys::kLocked
                            : Status(PrefKeys::kLegend, position - GetSpecialIndex()) == PrefKeys::kLocked;
    _shownCarName->text = locked ? "???" : CarName(position);
  }
}

// ---- taps ----

void GarageSystem::SelectRareItem(int index) {
  // While the draw animation runs it owns the frames and the platform, so taps are ignored until
  // FinishDraw clears the flag.
  if (isRandomEventActive) return;
  const int c = index;
  const int s = Status(PrefKeys::kRare, index);
  if (s == PrefKeys::kEquipped) {
    EngineSound();
    ShowCarOnPlatform(c, true);
  } else if (s == PrefKeys::kOwned) {
    EngineSound();
    ShowCarOnPlatform(c, true);
    // Must come before the new frame and status are set: it turns whichever car is equipped back
    // into owned and hides the car frames, so afterwards this car alone is equipped.
    ResetSelectStatus();
    if (GarageMenuItem* cell = Cell(rareCarItems, index)) cell->ShowFrame(true);
    activeCarIndex = c;
    PrefKeys::ActiveCar.Set(c);
    SetStatus(PrefKeys::kRare, index, PrefKeys::kEquipped);
    if (_shownCarStats) _shownCarStats->CheckSelected();
  } else {
    // A locked car is shown in its locked form and nothing is stored. The return skips
    // ShowEquippedParts, so no parts are put on it.
    if (s == PrefKeys::kLocked) ShowCarOnPlatform(c, false);
    return;
  }
  ShowEquippedParts(c);
}

void GarageSystem::SelectLegendItem(int index) {
  const int s = Status(PrefKeys::kLegend, index);
  // Statuses above won-unclaimed are ignored here, so the last branch below is left with the
  // locked car.
  if (isRandomEventActive || s > PrefKeys::kWonUnclaimed) return;
  // The status uses the index within the legend family, while the platform and the ActiveCar
  // preference use the garage position.
  const int c = index + GetSpecialIndex();
  if (s == PrefKeys::kOwned) {
    EngineSound();
    ShowCarOnPlatform(c, true);
    ResetSelectStatus();
    if (GarageMenuItem* cell = Cell(legendCarItems, index)) cell->ShowFrame(true);
    activeCarIndex = c;
    PrefKeys::ActiveCar.Set(c);
    SetStatus(PrefKeys::kLegend, index, PrefKeys::kEquipped);
    if (_shownCarStats) _shownCarStats->CheckSelected();
  } else if (s == PrefKeys::kEquipped) {
    ShowCarOnPlatform(c, true);
  } else if (s == PrefKeys::kWonUnclaimed) {
    ShowCarOnPlatform(c, true);
    // The ad callback receives nothing but a result code, so the car it is meant for is remembered
    // here and read back in Legend_Unlock.
    lastSelectedLegendCar = index;
    // The result arrives later, perhaps after the garage is gone; the captured reference is tested
    // before it is used.
    Ref<GarageSystem> self = this;
    RequestRewarded(TavikGames::RewardedTypes::None, [self](int r) {
      if (self) self->Legend_Unlock(r);
    });
    return;
  } else {
    ShowCarOnPlatform(c, false);
    return;
  }
  ShowEquippedParts(c);
}

// Toy cars have their own equipped item and preference, so choosing one leaves the equipped rare
// or legend car as it is. The status decides between equipping, plain display, an ad request and
// the locked view.
void GarageSystem::SelectToyCar(int index) {
  const int s = Status(PrefKeys::kToy, index);
  if (s == PrefKeys::kOwned) {
    EngineSound();
    if (platform_) platform_->ChangeToyCar(index, true);
    ResetToyCarSelectStatus();
    if (GarageMenuItem* cell = Cell(toyCarItems, index)) cell->ShowFrame(true);
    activeToyCarIndex = index;
    PrefKeys::ActiveToyCar.Set(index);
    SetStatus(PrefKeys::kToy, index, PrefKeys::kEquipped);
  } else if (s == PrefKeys::kEquipped) {
    if (platform_) platform_->ChangeToyCar(index, true);
  } else if (s == PrefKeys::kWonUnclaimed) {
    if (platform_) platform_->ChangeToyCar(index, true);
    lastSelectedToyCarIndex = index;
    Ref<GarageSystem> self = this;
    RequestRewarded(TavikGames::RewardedTypes::None, [self](int r) {
      if (self) self->ToyCarUnlock(r);
    });
  } else if (s == PrefKeys::kLocked) {
    if (platform_) platform_->ChangeToyCar(index, false);
  }
}

// Ad callback for a won legend car. Result 1 grants the car; any other value leaves it won but
// unclaimed, so a later tap can ask for the ad again.
void GarageSystem::Legend_Unlock(int result) {
  if (result != 1) return;
  const int i = lastSelectedLegendCar;
  ResetSelectStatus();
  // The status has to be owned before SelectLegendItem runs: that call then equips the car,
  // whereas with the old status it would request another ad.
  SetStatus(PrefKeys::kLegend, i, PrefKeys::kOwned);
  SelectLegendItem(i);
  if (GarageMenuItem* cell = Cell(legendCarItems, i)) cell->ShowVideoIcon(false);
  if (SFXMenager::instance) SFXMenager::instance->PlayUnlockCarSound();
  PrefKeys::CarCheckStatus(i).Set(1);
  SendEvent("RW_Shop_Special_Car" + std::to_string(i));
  SendEvent("RW_Shop_Special");
}

void GarageSystem::ToyCarUnlock(int result) {
  if (result != 1) return;
  const int i = lastSelectedToyCarIndex;
  ResetToyCarSelectStatus();
  // Same order as for legend cars: once the toy is stored as owned, SelectToyCar takes its
  // equipping branch instead of asking for an ad again.
  SetStatus(PrefKeys::kToy, i, PrefKeys::kOwned);
  SelectToyCar(i);
  if (GarageMenuItem* cell = Cell(toyCarItems, i)) cell->ShowVideoIcon(false);
  if (SFXMenager::instance) SFXMenager::instance->PlayUnlockCarSound();
  PrefKeys::ToyCarCheckStatus(i).Set(1);
  SendEvent("RW_Shop_Special_Toy_Car_" + std::to_string(i));
  SendEvent("RW_Shop_Special_Toy");
}

// Goes through both the rare and the legend family because they share one equipped car. Equipped
// becomes owned; other statuses stay untouched. The caller then marks the new car.
void GarageSystem::ResetSelectStatus() {
  const int rare = GetSpecialIndex();
  // With no cells laid out the catalogue's count is used, so the stored statuses are still
  // corrected although there are no frames to hide.
  const int legend =
      legendCarItems.empty() ? GarageCatalogue::Get().legendCars : static_cast<int>(legendCarItems.size());
  for (int i = 0; i < rare; ++i) {
    if (Status(PrefKeys::kRare, i) == PrefKeys::kEquipped) SetStatus(PrefKeys::kRare, i, PrefKeys::kOwned);
    if (GarageMenuItem* cell = Cell(rareCarItems, i)) cell->ShowFrame(false);
  }
  for (int i = 0; i < legend; ++i) {
    if (Status(PrefKeys::kLegend, i) == PrefKeys::kEquipped) SetStatus(PrefKeys::kLegend, i, PrefKeys::kOwned);
    if (GarageMenuItem* cell = Cell(legendCarItems, i)) cell->ShowFrame(false);
  }
  for (auto& card : _rareCarStats)
    if (card) card->SetVisibleSelectedBars(false);
  for (auto& card : _legendCarStats)
    if (card) card->SetVisibleSelectedBars(false);
}

void GarageSystem::ResetToyCarSelectStatus() {
  const int toys = toyCarItems.empty() ? static_cast<int>(GarageCatalogue::Get().toyCars.size())
                                       : static_cast<int>(toyCarItems.size());
  for (int i = 0; i < toys; ++i) {
    if (Status(PrefKeys::kToy, i) == PrefKeys::kEquipped) SetStatus(PrefKeys::kToy, i, PrefKeys::kOwned);
    if (GarageMenuItem* cell = Cell(toyCarItems, i)) cell->ShowFrame(false);
  }
}

// ---- the paid draw ----

void GarageSystem::RandomUnlock() {
  // The side panel numbers match the panel argument of the draw functions: 0 rare cars, 1
  // spoilers, 2 wheels. Other tabs have no paid draw.
  switch (activeSidePanel) {
    case 0:
      Rare_RandomUnlock();
      break;
    case 1:
      Spoiler_RandomUnlock();
      break;
    case 2:
      Cosmetic_RandomUnlock();
      break;
    default:
      break;
  }
}

// Does not check the balance itself; the caller must have made sure that the price is covered.
// With 120 gold and a price of 50 it stores 70 and reports a change of -50 with a balance of 70.
void GarageSystem::SpendAndReport(int price, const char* source) {
  const int gold = PrefKeys::GoldCounter.Get() - price;
  PrefKeys::GoldCounter.Set(gold);
  if (auto* analytics = GameServices::Get().analytics.get())
    analytics->Transaction(platform::kMoneyCurrency, OneBasedLevel(), -static_cast<long long>(price), gold, source);
  UpgradeLinks::UpdateGoldText(true);
}

void GarageSystem::Rare_RandomUnlock() {
  // Leaving when nothing is locked keeps the player from paying for an empty draw, and guarantees
  // that the candidate list below has at least one entry.
  if (isRandomEventActive || GetLockedCount(rareCarItems) == 0) return;
  TapSound();
  if (PrefKeys::GoldCounter.Get() < rareRandomGold) return;
  SpendAndReport(rareRandomGold, "random_unlock_car_garage");
  // The draw button's panel and the back button stay hidden until ResetUnlockSettings, so each
  // path that ends a draw has to reach that call.
  SetBottomPanel(0, false);
  if (backButton) backButton->SetActive(false);

  std::vector<Ref<GarageMenuItem>> candidates;
  for (auto& cell : rareCarItems)
    if (cell && cell->lockShown()) candidates.push_back(cell);

  // In scroll mode there is no hopping frame: the winner is picked at once, the list scrolls to
  // its cell for 1.5 seconds and the car is revealed on arrival.
  if (_isCarScrollModeActive) {
    const int r = Random::Range(0, static_cast<int>(candidates.size()));
    Ref<GarageMenuItem> winner = candidates[static_cast<size_t>(r)];
    const int i = winner->itemIndex;
    Ref<GarageSystem> self = this;
    auto reveal = [self, winner, i] {
      if (!self || !winner) return;
      // Stored before SelectRareItem, which equips owned cars but would show a still locked one in
      // its locked form.
      SetStatus(PrefKeys::kRare, i, PrefKeys::kOwned);
      winner->SetEnable();
      self->SelectRareItem(i);
      if (self->platform_) self->platform_->UnlockCar();
      self->ResetUnlockSettings(0);
      SendEvent("Shop_Unlock_Car" + std::to_string(i));
      if (static_cast<size_t>(i) < self->_rareCarStats.size() && self->_rareCarStats[static_cast<size_t>(i)]) {
        self->_rareCarStats[static_cast<size_t>(i)]->GetStatsData();
        self->_rareCarStats[static_cast<size_t>(i)]->SetVisibleSelectedBars(true);
      }
    };
    if (_scrollRareCarsContent) {
      Transform* t = _scrollRareCarsContent->transform();
      Tween::LocalMoveY(t, GarageRules::ScrollTarget(_firstContentYPos, _scrollCellHeight, i), 1.5f).OnComplete(reveal);
    } else {
      reveal();
    }
    return;
  }
  // Hopping needs at least two cells to move between; a single remaining car is handed over
  // directly below.
  if (candidates.size() > 1) {
    RareRandomSystem(candidates, 0);
    return;
  }
  GarageMenuItem* only = candidates.front().get();
  const int i = only->itemIndex;
  only->SetEnable();
  SetStatus(PrefKeys::kRare, i, PrefKeys::kOwned);
  SelectRareItem(i);
  if (platform_) platform_->UnlockCar();
  ResetUnlockSettings(0);
  SendEvent("Shop_Unlock_Car" + std::to_string(i));
}

// Starts the hopping draw for any of the three families. The candidates are moved into the
// coroutine, which needs its own copy because it outlives this call.
void GarageSystem::RareRandomSystem(std::vector<Ref<GarageMenuItem>> candidates, int sidePanelIndex) {
  if (candidates.empty()) return;
  std::vector<Ref<GarageMenuItem>>* family = sidePanelIndex == 1   ? &spoilerItems
                                             : sidePanelIndex == 2 ? &cosmeticItems
                                                                   : &rareCarItems;
  for (auto& cell : *family)
    if (cell) cell->ShowFrame(false);
  // Set before the coroutine starts so that the car taps and a second paid draw are refused from
  // its first hop on.
  isRandomEventActive = true;
  drawRoutine_ = StartCoroutine(DrawRoutine(std::move(candidates), sidePanelIndex));
}

// Moves the frame from cell to cell, one hop per entry of DrawHopSteps, waiting that entry's
// seconds after each. The cell framed by the final hop is the winner, so the result is not known
// in advance.
Routine GarageSystem::DrawRoutine(std::vector<Ref<GarageMenuItem>> candidates, int panel) {
  const int count = static_cast<int>(candidates.size());
  int last = 0;
  drawHopCount = 0;
  for (float step : GarageRules::DrawHopSteps()) {
    // Here last and pick are positions in the candidate list, not item indices. With candidates
    // for cars 1, 4 and 7, a pick of 2 means car 7.
    const int pick = GarageRules::NextHop(last, count, [](int n) { return Random::Range(0, n); });
    // The old frame is hidden before the new one is shown, so the frame would stay visible even if
    // both were the same cell.
    if (candidates[static_cast<size_t>(last)]) candidates[static_cast<size_t>(last)]->ShowFrame(false);
    if (candidates[static_cast<size_t>(pick)]) candidates[static_cast<size_t>(pick)]->ShowFrame(true);
    TapSound();
    last = pick;
    ++drawHopCount;
    co_await WaitForSeconds(step);
  }
  GarageMenuItem* winner = candidates[static_cast<size_t>(last)].get();
  // If the winning cell no longer exists nothing is granted, but the flag and the hidden buttons
  // must still be restored or the screen would stay blocked.
  if (!winner) {
    isRandomEventActive = false;
    ResetUnlockSettings(panel);
    co_return;
  }
  const int i = winner->itemIndex;
  std::vector<Ref<GarageMenuItem>>& family = panel == 1 ? spoilerItems : panel == 2 ? cosmeticItems : rareCarItems;
  // Relies on a cell's itemIndex being its place in the family list. The short wait that follows
  // lets the opened cell be seen before the item is equipped.
  if (GarageMenuItem* cell = Cell(family, i)) cell->SetEnable();
  co_await WaitForSeconds(0.2f);
  FinishDraw(winner, panel);
}

void GarageSystem::FinishDraw(GarageMenuItem* winner, int panel) {
  const int i = winner->itemIndex;
  const char* family = panel == 1 ? PrefKeys::kSpoiler : panel == 2 ? PrefKeys::kCosmetic : PrefKeys::kRare;
  SetStatus(family, i, PrefKeys::kOwned);
  // Has to be cleared before SelectRareItem below, which returns at once while a draw is marked as
  // active.
  isRandomEventActive = false;
  drawRoutine_ = 0;
  if (panel == 0) {
    SelectRareItem(i);
    if (platform_) platform_->UnlockCar();
    ResetUnlockSettings(0);
    SendEvent("Shop_Unlock_Car" + std::to_string(i));
    return;
  }
  if (panel == 1) {
    SelectSpoilerItem(i);
    ChangeSpoiler(activeSpoilerIndex, activeCarIndex);
  } else {
    SelectCosmeticItem(i);
    ChangeCosmetic(activeCosmeticIndex, activeCarIndex);
  }
  ResetUnlockSettings(panel);
}

// Ends a draw for the given panel. The draw button returns only if the family still has something
// locked, while the back button returns in either case.
void GarageSystem::ResetUnlockSettings(int sidePanelIndex) {
  Debug::Log("Sidepanel : " + std::to_string(sidePanelIndex));
  if (FamilyHasLocked(sidePanelIndex)) SetBottomPanel(0, true);
  if (backButton) backButton->SetActive(true);
  if (blackMat) blackMat->color = blackMatDefaultColor;
}

// ---- free coins ----

void GarageSystem::RequestRewarded(TavikGames::RewardedTypes type, std::function<void(int)> then) {
  TavikGamesManager* ads = TavikGamesManager::instance.get();
  if (!ads) return;
  ads->customMessage.clear();
  ads->RewardedType = type;
  ads->ShowAds(TavikGames::AdvertisingTypes::RewardedAds, std::move(then));
}

void GarageSystem::RewardVideo() {
  Ref<GarageSystem> self = this;
  RequestRewarded(TavikGames::RewardedTypes::ShopRewarded, [self](int r) {
    if (self) self->RewardCallback(r);
  });
}

// Adds the coins on result 1 only: 120 gold and a reward of 250 give 370. The flag set here is
// what makes leaving the garage reload the level.
void GarageSystem::RewardCallback(int result) {
  if (result != 1) return;
  const int gold = PrefKeys::GoldCounter.Get() + rewardAmount;
  PrefKeys::GoldCounter.Set(gold);
  if (auto* analytics = GameServices::Get().analytics.get())
    analytics->Transaction(platform::kMoneyCurrency, OneBasedLevel(), rewardAmount, gold, "garage_RW_reward");
  UpgradeLinks::UpdateGoldText(true);
  gettedFreeMoney = true;
  SendEvent("RW_Shop_FreeMoney");
}

// ---- list and cards ----

void GarageSystem::SetGarageCars() {
  const RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
  _carSortArray = RemoteConfigManager::IntList(rc ? rc->carSortArray : "", "car_unlock_sort");
  const GarageCatalogue& cat = GarageCatalogue::Get();
  const int rare = GetSpecialIndex();
  const int positions = rare + static_cast<int>(legendCarItems.empty() ? cat.legendCars : legendCarItems.size());
  // Built once and kept, so cards that were given a stats object earlier still refer to the same
  // one when this runs again. The larger of the two sizes gives an entry to models that have only
  // a name or only statistics.
  if (_allCarStats.empty())
    for (size_t m = 0; m < std::max(cat.carStats.size(), _garageCarNames.size()); ++m) {
      auto stats = std::make_shared<CustomCarStats>();
      stats->carStats = cat.StatsOf(static_cast<int>(m));
      _allCarStats.push_back(stats);
    }
  for (int p = 0; p < positions; ++p) {
    // Positions beyond the end of the sort array keep their own number as the model.
    int model = p < static_cast<int>(_carSortArray.size()) ? _carSortArray[static_cast<size_t>(p)] : p;
    if (model < 0 || static_cast<size_t>(model) >= _allCarStats.size()) {
      Debug::LogWarning("car_unlock_sort gives no car model for garage position " + std::to_string(p));
      // An unusable entry falls back to the position, limited to the last model. With 10 models,
      // entry 12 at position 3 gives model 3, and at position 11 gives model 9. The inner max
      // keeps the upper bound at 0 when there are no models.
      model = std::clamp(p, 0, std::max(0, static_cast<int>(_allCarStats.size()) - 1));
    }
    GarageMenuItem* cell = p < rare ? Cell(rareCarItems, p) : Cell(legendCarItems, p - rare);
    if (cell) {
      // Tints one picture layer of the cell. A missing holder, colour or image component leaves
      // the layer as it was.
      auto paint = [](const Ref<GameObject>& holder, const std::vector<Color>& colors, int m) {
        if (!holder || m < 0 || static_cast<size_t>(m) >= colors.size()) return;
        if (auto* img = holder->GetComponent<Image>()) img->color = colors[static_cast<size_t>(m)];
      };
      paint(cell->itemImage1, _garageCarBodyColors, model);
      paint(cell->itemImage2, _garageCarAccentColors, model);
    }
    if (static_cast<size_t>(model) < _allCarStats.size()) {
      CustomCarStats& stats = *_allCarStats[static_cast<size_t>(model)];
      // The stats object belongs to the model but records where the car stands: its family and its
      // index in it. With 9 rare cars, position 11 becomes legend item 2.
      stats.itemID = p < rare ? p : p - rare;
      stats.carType = p < rare ? PrefKeys::kRare : PrefKeys::kLegend;
      if (_isCarScrollModeActive) {
        auto& cards = p < rare ? _rareCarStats : _legendCarStats;
        const size_t k = static_cast<size_t>(stats.itemID);
        if (k < cards.size() && cards[k]) cards[k]->SetData(_allCarStats[static_cast<size_t>(model)]);
      }
    }
  }
}

// Makes the list cards and the platform's card read their data again, for use after values they
// show have changed.
void GarageSystem::RefreshCarStats() {
  for (auto* cards : {&_rareCarStats, &_legendCarStats})
    for (auto& card : *cards)
      if (card) card->GetStatsData();
  if (_shownCarStats) _shownCarStats->GetStatsData();
}

// Writes the preference alone; activeCarIndex, the lock statuses and the platform keep their
// present values.
void GarageSystem::SetCustomCar() { PrefKeys::ActiveCar.Set(customPlayerCar); }
