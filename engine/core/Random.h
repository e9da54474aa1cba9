#pragma once
#include <cstdint>

namespace engine {

// The engine's one seedable generator (xoshiro128**), identical on every platform.
class Random {
 public:
  static void InitState(uint32_t seed);
  // Integer in [lo, hi); returns lo when hi <= lo.
  static int Range(int lo, int hi);
  // Float in [lo, hi], both ends included.
  static float Range(float lo, float hi);
  // Float in [0, 1].
  static float value();
  static uint32_t NextU32();
};

}  // namespace engine
