/*
 * Produces a repeatable number stream from four shared state words, so every draw shifts the
 * results of later ones. InitState restarts the stream; until then it begins from fixed constants.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x1234567u};
uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
uint32_t splitmix(uint32_t& x) {
  uint32_t z = (x += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}
}  // namespace

void Random::InitState(uint32_t seed) {
  uint32_t x = seed;
  for (auto& v : s) v = splitmix(x);
  // An all-zero state would produce zeros forever.
  if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

uint32_t Random::NextU32() {
  uint32_t result = rotl(s[1] * 5, 7) * 9;
  uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 11);
  return result;
}

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Widened first, since hi - lo can overflow int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  // Scales by the high half: 0x80000000 with span 10 gives 5.
  return static_cast<int>(lo + static_cast<int64_t>((static_cast<uint64_t>(NextU32()) * span) >> 32));
}

float Random::value() { return static_cast<float>(NextU32()) / 4294967295.0f; }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

}  // namespace engine
