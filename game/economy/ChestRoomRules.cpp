/*
 * Holds the chest room's decisions as plain functions that keep no state of their own. ChooseBest
 * decodes the prize order entry by entry and tests each item against the garage callbacks;
 * NextRewardSort then gives the position to save once the prize is paid. The coin functions form a
 * chain: MoneyListFor names a list, RangeFor takes one range from it and ParseRange turns that
 * into a minimum and a step count.
 */
#include "game/economy/ChestRoomRules.h"

#include <algorithm>

#include "game/core/PrefKeys.h"
#include "game/match/MatchLists.h"

using PrizeKind = ChestRoomRules::PrizeKind;

ChestRoomRules::Prize ChestRoomRules::Decode(int e) {
  if (e >= 0 && e <= 7) return {PrizeKind::RareCar, e, 0};
  if (e >= 8 && e <= 19) return {PrizeKind::LegendCar, e - 8, 0};
  if (e >= 30 && e <= 37) return {PrizeKind::Spoiler, e - 30, 0};
  if (e >= 40 && e <= 47) return {PrizeKind::LegendSpoiler, e - 40, 0};
  if (e >= 50 && e <= 57) return {PrizeKind::Wheel, e - 50, 0};
  if (e >= 60 && e <= 67) return {PrizeKind::LegendWheel, e - 60, 0};
  // A coin entry is its own amount: 250 means 250 coins.
  if (e >= 68) return {PrizeKind::Coins, 0, e};
  return {};
}

const char* ChestRoomRules::Family(PrizeKind kind) {
  switch (kind) {
    case PrizeKind::RareCar:
      return PrefKeys::kRare;
    case PrizeKind::LegendCar:
      return PrefKeys::kLegend;
    case PrizeKind::Spoiler:
      return PrefKeys::kSpoiler;
    case PrizeKind::LegendSpoiler:
      return PrefKeys::kLegendSpoiler;
    case PrizeKind::Wheel:
      return PrefKeys::kCosmetic;
    case PrizeKind::LegendWheel:
      return PrefKeys::kLegendCosmetic;
    default:
      return "";
  }
}

int ChestRoomRules::ChooseBest(const std::vector<int>& order, int start, const Garage& garage, Prize& out) {
  out = {};
  // A negative saved position starts at the front; one past the end finds nothing and gives -1.
  for (int a = std::max(start, 0); a < static_cast<int>(order.size()); ++a) {
    const Prize p = Decode(order[static_cast<size_t>(a)]);
    if (p.kind == PrizeKind::None) continue;
    if (p.kind == PrizeKind::Coins) {
      out = p;
      return a;
    }
    // Either callback may be left empty, and its test is then skipped.
    if (garage.count && p.index >= garage.count(p.kind)) continue;
    if (garage.status && garage.status(p.kind, p.index) != PrefKeys::kLocked) continue;
    if (p.kind == PrizeKind::LegendCar && p.index == garage.currentProgressionCar) continue;
    out = p;
    return a;
  }
  return -1;
}

int ChestRoomRules::NextRewardSort(int position, const Prize& p, int current) {
  // Position -1 means the order gave no prize, so the saved position stays where it is.
  if (position < 0) return current;
  if (p.kind == PrizeKind::Coins && p.coins == kUnlimitedCoins) return current;
  return position + 1;
}

int ChestRoomRules::TargetChest(const std::vector<int>& counts, int visit) {
  if (counts.empty()) return 3;
  if (visit >= 0 && visit < static_cast<int>(counts.size())) return counts[static_cast<size_t>(visit)];
  return counts.back();
}

int ChestRoomRules::MoneyListFor(int visit) {
  if (visit < 10) return 10;
  if (visit < 20) return 20;
  if (visit < 30) return 30;
  if (visit < 40) return 40;
  return 50;
}

std::string ChestRoomRules::RangeFor(const std::vector<std::string>& list, int visit) {
  if (list.empty()) return {};
  // The second remainder keeps negative visits in range: -3 gives 7, while 12 gives 2.
  const size_t i = static_cast<size_t>(((visit % 10) + 10) % 10);
  return i < list.size() ? list[i] : list.back();
}

bool ChestRoomRules::ParseRange(const std::string& range, int& minimum, int& steps) {
  // A leading minus belongs to the first number, so "-5-20" splits into -5 and 20.
  const size_t dash = range.find('-', range.empty() || range[0] != '-' ? 0 : 1);
  int lo = 0, hi = 0;
  if (dash == std::string::npos || !MatchLists::ToInt(range.substr(0, dash), lo) ||
      !MatchLists::ToInt(range.substr(dash + 1), hi) || hi < lo)
    return false;
  minimum = lo;
  // Whole steps only: "50-72" gives 4, so the highest amount is 70.
  steps = (hi - lo) / 5;
  return true;
}
