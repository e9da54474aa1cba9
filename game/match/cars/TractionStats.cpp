/*
 * Stateless arithmetic that turns list text and level numbers into upgrade amounts and a base
 * resistance. Parsed factors go into Factor, RangeSum weights each level by its factor, and
 * BaseResistance picks one list entry by level. Results depend on the arguments alone.
 */
#include "game/match/cars/TractionStats.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "game/match/MatchLists.h"

TractionStats::Factors TractionStats::ParseFactors(const std::string& text, const Factors& fallback) {
  auto v = MatchLists::ParseInts(text);
  if (v.size() < 3 && !text.empty())
    engine::Debug::LogWarning("upgrade factor list '" + text + "' holds fewer than three integers");
  Factors f = fallback;
  if (v.size() > 0) f.f0 = v[0];
  if (v.size() > 1) f.f1 = v[1];
  if (v.size() > 2) f.f2 = v[2];
  return f;
}

int TractionStats::Factor(int i, const Factors& f, const FixMode& fix) {
  if (i < 6) return f.f0;
  if (i <= 10) return f.f1;
  // With f2 3, frequency 5 and rate 2, level 27 gives 3 + (7 / 5) * 2 = 5. The floor of 1 keeps a
  // negative rate from turning a level's amount negative.
  if (i > 20 && fix.on) return std::max(1, f.f2 + Steps(i - 20, fix.frequency) * fix.rate);
  return f.f2;
}

int64_t TractionStats::RangeSum(int from, int to, const Factors& f, const FixMode& fix) {
  int64_t sum = 0;
  for (int i = from; i <= to; ++i) sum += static_cast<int64_t>(i) * Factor(i, f, fix);
  return sum;
}

float TractionStats::BaseResistance(int t, int n, const std::array<std::vector<int>, 5>& lists, bool fixOn, int q,
                                    int after50) {
  auto entry = [](const std::vector<int>& list, int i) {
    if (i >= 0 && static_cast<size_t>(i) < list.size()) return static_cast<float>(list[static_cast<size_t>(i)]);
    engine::Debug::LogWarning("chain resistance list has no entry " + std::to_string(i));
    return kDefaultBaseResistance;
  };
  if (t < 0) t = 0;
  // Level 37 reads entry 7 of the fourth list.
  if (t < 50) return entry(lists[static_cast<size_t>(t / 10)], t % 10);
  float base = entry(lists[4], 9);
  if (fixOn) base += static_cast<float>(Steps(n - 49, q)) * static_cast<float>(after50);
  return base;
}
