#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

// The garage's rules as plain functions over plain values, so every rule is tested on its own and
// the components only gather their inputs and apply the answer.
namespace GarageRules {

// What a list cell shows for a lock status (0 locked, 1 owned, 2 equipped, 3 won and waiting for
// one rewarded ad; any other value shows like 2).
struct CellLook {
  bool unlocked = false;   // status != 0
  bool selected = false;   // the selection frame: status not in {0, 1, 3}
  bool videoIcon = false;  // status 3
};
CellLook LookOf(int status);

// The hop waits of the paid draw: 0.05 s, then 0.05 s longer every hop, until the waits add up to
// 3 s or more (11 hops, 3.3 s in all).
std::vector<float> DrawHopSteps();
// The next highlighted candidate: drawn again until it differs from `last` (so the highlight
// never stays on a cell and the first hop never lands on candidate 0). `draw(count)` returns a
// uniform integer in [0, count). With one candidate it stays on 0.
template <class Draw>
int NextHop(int last, int count, Draw&& draw) {
  if (count <= 1) return 0;
  int pick = last;
  while (pick == last) pick = draw(count);
  return pick;
}

// A custom item's value: below 100 it is the number of rewarded ads, from 100 on a price in coins.
constexpr int kCoinValueFrom = 100;
inline bool IsRewardedValue(int value) { return value < kCoinValueFrom; }

// Spare cells a tab of the custom-item lists gets so it shows at least 7 cells: 7 - count when it
// holds 6 items or fewer, else none.
inline int SpareCells(int itemCount) { return itemCount <= 6 ? 7 - itemCount : 0; }

// Item i of a '*' list of integers; none when the list has no item i or it is not a number.
std::optional<int> ListItem(const std::string& list, int i);

// The counter label of an item unlocked by ads: "c / n".
inline std::string CounterLabel(int watched, int needed) {
  return std::to_string(watched) + " / " + std::to_string(needed);
}

// A statistics card's three values: bar fill (0..1) and label per stat, in the card's order
// (maximum speed, acceleration, weight), and the upgraded acceleration.
struct CarStatsView {
  std::array<float, 3> bars{};
  std::array<std::string, 3> labels;
  float upgradedAccelerationBar = 0.f;
  bool known = false;
};
// `stats` = (acceleration, maximum speed, weight); a locked car shows "???/???" three times.
CarStatsView StatsView(const std::array<float, 3>& stats, bool locked, int strengthLevel);
// A number in its shortest decimal form ("250", "12.5").
std::string Shortest(float v);

constexpr float kMaxSpeedScale = 360.f;
constexpr float kAccelerationScale = 1350.f;
constexpr float kWeightScale = 4000.f;
constexpr float kAccelerationPerStrengthLevel = 20.f;
inline const char* const kUnknownStat = "?\?\?/?\?\?";
inline const char* const kStatNames[3] = {"MAX SPEED", "ACCELERATION", "WEIGHT"};

// The analytics tab of a garage tab: both sticker tabs (3 and 4) count as 3, the tabs after them
// one lower.
inline int AnalyticsTab(int sidePanel) { return sidePanel > 3 ? sidePanel - 1 : sidePanel; }

// The list content's position in the car-stats draw: start + cell height x i, kept in
// [start, -start].
float ScrollTarget(float firstContentY, float cellHeight, int index);

}  // namespace GarageRules
