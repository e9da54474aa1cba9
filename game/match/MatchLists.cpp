/*
 * Turns tuning text into numbers in two stages: Split cuts at the separator, then ToInt or
 * ReadFloat judges each trimmed item as a whole. Failures are reported by return value or log
 * line, never by exception, and leave the caller's output untouched. ParsePair builds on
 * ParseFloats, and At reads the finished lists without range errors.
 */
#include "game/match/MatchLists.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/Debug.h"

namespace {
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}
}  // namespace

// Keeps empty items, so n separators give n + 1 items: "5**5" becomes "5", "", "5", and an empty
// text gives one empty item.
std::vector<std::string> MatchLists::Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char ch : text) {
    if (ch == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(ch);
    }
  }
  out.push_back(cur);
  return out;
}

bool MatchLists::ToInt(const std::string& text, int& out) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  // strtol sets errno on overflow but never clears it, so an older error would reject a good
  // number.
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(t.c_str(), &end, 10);
  // The end pointer must reach the terminator, so "12a" fails. The explicit range matters where
  // long has 64 bits; -2147483648 is refused too.
  if (errno != 0 || end == t.c_str() || *end != '\0' || v < -2147483647L || v > 2147483647L) return false;
  out = static_cast<int>(v);
  return true;
}

namespace {
// Separates unreadable text from a number out of range, so that callers can log the two
// differently.
enum class FloatText { Number, NotANumber, NotFinite };

FloatText ReadFloat(const std::string& text, float& out) {
  std::string t = Trim(text);
  if (t.empty()) return FloatText::NotANumber;
  char* end = nullptr;
  float v = std::strtof(t.c_str(), &end);
  if (end == t.c_str() || *end != '\0') return FloatText::NotANumber;
  // "inf", "nan" and numbers beyond float range ("1e40") are no usable tuning value.
  if (!std::isfinite(v)) return FloatText::NotFinite;
  out = v;
  return FloatText::Number;
}
}  // namespace

// Only a non-finite number is logged here; other unreadable text just returns false.
bool MatchLists::ToFloat(const std::string& text, float& out) {
  const FloatText r = ReadFloat(text, out);
  if (r == FloatText::NotFinite)
    engine::Debug::LogDataSafety("list item is not a finite number: '" + Trim(text) + "'; ignored");
  return r == FloatText::Number;
}

// Skipped items leave no gap: "5*x*7" gives {5, 7}, so 7 moves to index 1. Blank items are dropped
// without a warning.
std::vector<int> MatchLists::ParseInts(const std::string& text, char sep) {
  std::vector<int> out;
  if (Trim(text).empty()) return out;
  for (auto& item : Split(text, sep)) {
    int v = 0;
    if (ToInt(item, v)) out.push_back(v);
    else if (!Trim(item).empty())
      engine::Debug::LogDataSafety("list item is no integer: '" + item + "' in '" + text + "'");
  }
  return out;
}

std::vector<float> MatchLists::ParseFloats(const std::string& text, char sep) {
  std::vector<float> out;
  if (Trim(text).empty()) return out;
  for (auto& item : Split(text, sep)) {
    float v = 0;
    const FloatText r = ReadFloat(item, v);
    if (r == FloatText::Number) out.push_back(v);
    else if (r == FloatText::NotFinite)
      engine::Debug::LogDataSafety("list item is not a finite number: '" + item + "' in '" + text + "'; dropped");
    else if (!Trim(item).empty())
      engine::Debug::LogDataSafety("list item is no number: '" + item + "' in '" + text + "'");
  }
  return out;
}

int MatchLists::At(const std::vector<int>& v, int i, int fallback) {
  return (i >= 0 && static_cast<size_t>(i) < v.size()) ? v[static_cast<size_t>(i)] : fallback;
}

float MatchLists::At(const std::vector<float>& v, int i, float fallback) {
  return (i >= 0 && static_cast<size_t>(i) < v.size()) ? v[static_cast<size_t>(i)] : fallback;
}

// "3-1" gives lo 1 and hi 3. Since '-' separates, a minus sign is never read as one; numbers after
// the second are ignored.
bool MatchLists::ParsePair(const std::string& item, float& lo, float& hi) {
  auto v = ParseFloats(item, '-');
  if (v.size() < 2) return false;
  lo = std::min(v[0], v[1]);
  hi = std::max(v[0], v[1]);
  return true;
}
