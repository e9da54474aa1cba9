#pragma once
#include <cmath>
#include <string>

// Whole-text number parsing for command lines and scripts: trailing junk, NaN and infinity fail.
inline bool ParseWholeDouble(const std::string& s, double& v) {
  try {
    size_t used = 0;
    v = std::stod(s, &used);
    return used == s.size() && std::isfinite(v);
  } catch (...) {
    return false;
  }
}

inline bool ParseWholeLong(const std::string& s, long long& v) {
  try {
    size_t used = 0;
    v = std::stoll(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}
