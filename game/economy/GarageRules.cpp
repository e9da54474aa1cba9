/*
 * Works out what the garage shows from plain values: cell looks, draw timing, list entries,
 * statistic labels and scroll positions. The functions keep no state between calls, so equal
 * inputs give equal answers. StatsView builds its labels with Shortest, and ListItem relies on
 * RemoteConfigManager for splitting and parsing.
 */
#include "game/economy/GarageRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/core/RemoteConfigManager.h"

namespace GarageRules {

CellLook LookOf(int status) {
  CellLook l;
  l.unlocked = status != 0;
  l.selected = status != 0 && status != 1 && status != 3;
  l.videoIcon = status == 3;
  return l;
}

std::vector<float> DrawHopSteps() {
  // Counted in hundredths of a second so float sums cannot add or drop a hop at the 3 s mark.
  std::vector<float> steps;
  // Ten hops add up to 275, still under 300, so an eleventh of 55 is added and the total is 330.
  int elapsedCs = 0, stepCs = 5;
  do {
    steps.push_back(static_cast<float>(stepCs) / 100.f);
    elapsedCs += stepCs;
    stepCs += 5;
  } while (elapsedCs < 300);
  return steps;
}

std::optional<int> ListItem(const std::string& list, int i) {
  if (i < 0 || list.empty()) return std::nullopt;
  const auto items = RemoteConfigManager::SplitList(list);
  if (static_cast<size_t>(i) >= items.size()) return std::nullopt;
  return RemoteConfigManager::ParseInt(items[static_cast<size_t>(i)]);
}

std::string Shortest(float v) {
  if (std::fabs(v - std::round(v)) < 1e-4f) return std::to_string(static_cast<long long>(std::lround(v)));
  char buf[32];
  // Adds decimals until the text reads back as nearly the same float: 12.5 stops at one decimal,
  // 0.05 needs two.
  for (int precision = 1; precision < 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*f", precision, static_cast<double>(v));
    if (std::fabs(std::strtof(buf, nullptr) - v) < 1e-6f * std::max(1.f, std::fabs(v))) break;
  }
  return buf;
}

CarStatsView StatsView(const std::array<float, 3>& stats, bool locked, int strengthLevel) {
  CarStatsView view;
  if (locked) {
    view.labels = {kUnknownStat, kUnknownStat, kUnknownStat};
    return view;
  }
  view.known = true;
  const float acceleration = stats[0], maxSpeed = stats[1], weight = stats[2];
  // The order changes here: the input starts with acceleration, the card with maximum speed.
  view.bars = {maxSpeed / kMaxSpeedScale, acceleration / kAccelerationScale, weight / kWeightScale};
  for (float& b : view.bars) b = std::clamp(b, 0.f, 1.f);
  // The upgrade goes into the label and the extra bar, not into bars[1]. Acceleration 650 at level
  // 5 gives 750, a bar of about 0.56. Labels are not clamped.
  const float upgraded = acceleration + kAccelerationPerStrengthLevel * static_cast<float>(strengthLevel);
  view.upgradedAccelerationBar = std::clamp(upgraded / kAccelerationScale, 0.f, 1.f);
  view.labels = {Shortest(maxSpeed) + "/360", Shortest(upgraded) + "/1350", Shortest(weight) + "/4000"};
  return view;
}

float ScrollTarget(float firstContentY, float cellHeight, int index) {
  // Sorting the bounds lets the start have either sign. From -300 with cells of 100, index 2 gives
  // -100 and index 7 stops at 300.
  const float lo = std::min(firstContentY, -firstContentY), hi = std::max(firstContentY, -firstContentY);
  return std::clamp(firstContentY + cellHeight * static_cast<float>(index), lo, hi);
}

}  // namespace GarageRules
