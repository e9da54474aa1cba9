/*
 * Fills the stat bars and labels from one car's stats and marks the equipped car. SetData stores
 * the stats and redraws. The lock status and upgrade level are read through PrefKeys on each
 * redraw, so GetStatsData must run again after either changes.
 */
#include "game/economy/CarStatItem.h"

#include "game/core/PrefKeys.h"
#include "game/economy/GarageRules.h"

using namespace engine;

namespace {
// Gives nullptr for a missing slot as well as for an object that is gone, so callers need one
// test.
template <class T>
T* At(const std::vector<Ref<T>>& v, size_t i) {
  return i < v.size() ? v[i].get() : nullptr;
}
}  // namespace

int CarStatItem::Status() const {
  if (!_carGarageStat) return PrefKeys::kLocked;
  return PrefKeys::LockStatus(_carGarageStat->carType, _carGarageStat->itemID).Get();
}

void CarStatItem::SetData(std::shared_ptr<CustomCarStats> stats) {
  _carGarageStat = std::move(stats);
  GetStatsData();
}

void CarStatItem::GetStatsData() {
  const bool locked = Status() == PrefKeys::kLocked;
  const auto view = GarageRules::StatsView(_carGarageStat ? _carGarageStat->carStats : std::array<float, 3>{}, locked,
                                           PrefKeys::UpgradeLevel(0).Get());
  for (size_t k = 0; k < 3; ++k) {
    if (Image* bar = At(_statBars, k)) bar->SetFill(FillMethod::Horizontal, view.bars[k]);
    if (Text* t = At(_statText, k)) t->text = view.labels[k];
    if (Text* n = At(_statNames, k)) n->text = GarageRules::kStatNames[k];
  }
  // A locked car shows no upgrade gain, so the extra bar is emptied in case this item showed an
  // unlocked car before.
  if (!locked) SetAdditionalStat();
  else if (Image* extra = At(_additionalStatBars, 1)) extra->SetFill(FillMethod::Horizontal, 0.f);
  CheckSelected();
}

void CarStatItem::SetAdditionalStat() {
  const auto view = GarageRules::StatsView(_carGarageStat ? _carGarageStat->carStats : std::array<float, 3>{}, false,
                                           PrefKeys::UpgradeLevel(0).Get());
  if (Image* extra = At(_additionalStatBars, 1)) extra->SetFill(FillMethod::Horizontal, view.upgradedAccelerationBar);
  if (Text* t = At(_statText, 1)) t->text = view.labels[1];
}

void CarStatItem::CheckSelected() { SetVisibleSelectedBars(Status() == PrefKeys::kEquipped); }

void CarStatItem::SetVisibleSelectedBars(bool on) {
  for (auto& g : _selectedBarImage)
    if (g) g->SetActive(on);
}
