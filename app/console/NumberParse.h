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

// The same for a value that must also fit a float (a pointer position, a float preference).
inline bool ParseWholeFloat(const std::string& s, double& v) {
  return ParseWholeDouble(s, v) && std::isfinite(static_cast<float>(v));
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
