#include "game/core/SystemControlManager.h"

#include <algorithm>
#include <cmath>

float SystemControlManager::DeviceDiagonalSizeInInches(const ScreenMetrics& s) {
  // A device that reports no dpi (or no screen) has no known size; answer 0 rather than inf/NaN.
  if (!(s.dpi > 0.f) || s.width <= 0 || s.height <= 0) return 0.f;
  float w = static_cast<float>(s.width) / s.dpi;
  float h = static_cast<float>(s.height) / s.dpi;
  return std::sqrt(w * w + h * h);
}

bool SystemControlManager::IsIpad(const ScreenMetrics& s) {
  int longer = std::max(s.width, s.height);
  int shorter = std::min(s.width, s.height);
  if (shorter <= 0) return false;  // no screen: not a tablet (and no division by zero)
  return DeviceDiagonalSizeInInches(s) > 6.5f && longer / shorter < 2;
}

bool SystemControlManager::AboveIphone8(const ScreenMetrics& s) {
  if (s.width <= 0 || s.height <= 0) return true;  // no ratio: not a 16:9 screen
  float ratio = static_cast<float>(s.height) / static_cast<float>(s.width);
  return !(ratio > 1.7f && ratio < 1.8f);
}
