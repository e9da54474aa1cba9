#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The strength and chain arithmetic of the player's car: per-level factors, the amount a range of
// upgrade levels adds, and the base tear resistance of the main chain by level.
class TractionStats {
 public:
  // Three factors: levels 1-5, 6-10, 11 and above.
  struct Factors {
    int f0 = 5, f1 = 5, f2 = 5;
  };
  // The fix mode after level 20: on, its frequency q and its rate per step.
  struct FixMode {
    bool on = false;
    int frequency = 0;
    int rate = 0;
  };

  static constexpr float kDefaultBaseResistance = 10000.f;

  // "5*5*5" into three factors; a short or malformed list keeps the fallback's missing entries.
  static Factors ParseFactors(const std::string& text, const Factors& fallback);
  // Factor of level i (i >= 1).
  static int Factor(int i, const Factors& f, const FixMode& fix);
  // Sum of i * Factor(i) for i = from .. to (0 when from > to).
  static int64_t RangeSum(int from, int to, const Factors& f, const FixMode& fix);
  // Base tear resistance for design index t and level counter n, from the five lists of ten
  // (levels 0-9, 10-19, ... 40-49); past 50 the last entry of the fifth list, grown in fix mode
  // by ((n - 49) / q) * after50. A missing entry reads as the default resistance (logged).
  static float BaseResistance(int t, int n, const std::array<std::vector<int>, 5>& lists, bool fixOn, int q,
                              int after50);
  // Integer division truncating toward zero, 0 when q is 0.
  static int Steps(int value, int q) { return q == 0 ? 0 : value / q; }
};
