/*
 * Keeps a square grid of mud strength from 0 to 1. Paint adds a round dab at a texture coordinate
 * and At reads back one cell.
 */
#include "game/match/road/MudSystem.h"

#include <algorithm>
#include <cmath>

void MudSystem::Start() { splat.assign(static_cast<size_t>(kCells * kCells), 0.f); }

void MudSystem::Paint(float u, float v, float strength, float size) {
  if (splat.empty()) Start();
  ++paintCount;
  const float cu = std::clamp(u, 0.f, 1.f) * (kCells - 1), cv = std::clamp(v, 0.f, 1.f) * (kCells - 1);
  // A size of 1 gives a radius of 64 / 32 = 2 cells; the 0.5 minimum keeps d / r defined for size
  // 0.
  const float r = std::max(0.5f, size * kCells / 32.f);
  for (int y = std::max(0, static_cast<int>(cv - r)); y <= std::min(kCells - 1, static_cast<int>(cv + r)); ++y)
    for (int x = std::max(0, static_cast<int>(cu - r)); x <= std::min(kCells - 1, static_cast<int>(cu + r)); ++x) {
      const float d = std::hypot(static_cast<float>(x) - cu, static_cast<float>(y) - cv);
      if (d > r) continue;
      float& s = splat[static_cast<size_t>(y * kCells + x)];
      // Strength falls off linearly: full at the centre, half at r / 2, nothing at r.
      s = std::min(1.f, s + strength * (1.f - d / r));
    }
}

float MudSystem::At(float u, float v) const {
  if (splat.empty()) return 0.f;
  const int x = static_cast<int>(std::clamp(u, 0.f, 1.f) * (kCells - 1));
  const int y = static_cast<int>(std::clamp(v, 0.f, 1.f) * (kCells - 1));
  return splat[static_cast<size_t>(y * kCells + x)];
}
