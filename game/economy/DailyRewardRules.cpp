/*
 * Turns the remote reward text, the draw, the wait and the stored times into plain values, without
 * touching scene objects. ParseTables splits the text at '*', reads group 0 as percentages and
 * picks one further group by Tier for the coins. Bad numbers are repaired and reported in the
 * warnings, not thrown.
 */
#include "game/economy/DailyRewardRules.h"

#include "game/services/StoredTime.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

using namespace std::chrono;

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, sep)) out.push_back(part);
  // getline gives no part after a final separator and none for an empty text. Adding them here
  // means the result has at least one part, which ParseTables relies on when it reads groups[0].
  if (!text.empty() && text.back() == sep) out.emplace_back();
  if (text.empty()) out.emplace_back();
  return out;
}

std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

bool ParseNumber(const std::string& text, double& out) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  out = std::strtod(t.c_str(), &end);
  // The whole text must be used up, so "12x" fails; infinity and NaN fail too.
  return end && *end == '\0' && std::isfinite(out);
}

// Parses a group at '-' into `count` numbers (at least), repairing as the header says.
std::vector<double> Group(const std::string& text, size_t count, const std::string& what,
                          std::vector<std::string>& warnings) {
  std::vector<double> out;
  for (const std::string& item : Split(text, '-')) {
    double v = 0;
    if (!ParseNumber(item, v)) {
      warnings.push_back(what + ": \"" + item + "\" is not a number, 0 used");
      v = 0;
    }
    out.push_back(v);
  }
  if (out.size() < count) {
    warnings.push_back(what + " has " + std::to_string(out.size()) + " numbers, " + std::to_string(count) + " needed");
    const double last = out.empty() ? 0 : out.back();
    // "10-20" with three needed becomes 10, 20, 20. Longer groups keep their extra numbers.
    out.resize(count, last);
  }
  return out;
}

}  // namespace

int DailyRewardRules::Tier(int levelCounter, int groups) {
  // Besides meaning "no amounts", this keeps the clamp below valid, whose upper bound must not
  // fall under 1.
  if (groups < 2) return 0;
  const long long L = static_cast<long long>(std::max(levelCounter, 0)) + 1;
  // Counter 9 is level 10 and gives 19 / 10 = 1; counter 10 gives 20 / 10 = 2.
  const long long t = (L + 9) / 10;
  return static_cast<int>(std::clamp<long long>(t, 1, groups - 1));
}

DailyRewardRules::Tables DailyRewardRules::ParseTables(const std::string& text, int levelCounter) {
  Tables out;
  const std::vector<std::string> groups = Split(text, '*');
  for (double v : Group(groups[0], 3, "daily reward percentages", out.warnings))
    out.possibilites.push_back(static_cast<float>(v));
  out.tier = Tier(levelCounter, static_cast<int>(groups.size()));
  if (out.tier == 0) {
    out.warnings.push_back("daily reward text has no coin amounts, 0 paid");
    out.rewards = {0, 0, 0};
    return out;
  }
  for (double v : Group(groups[static_cast<size_t>(out.tier)], 3,
                        "daily reward amounts of tier " + std::to_string(out.tier), out.warnings))
    out.rewards.push_back(static_cast<int>(std::clamp(v, 0.0, 1e9)));
  return out;
}

int DailyRewardRules::Outcome(int r, const std::vector<float>& p) {
  // With p1 = 10 and p2 = 5, r 1 to 5 gives wheels, 6 to 15 a spoiler and the rest coins. p[0] is
  // not read.
  const float p1 = p.size() > 1 ? p[1] : 0.f;
  const float p2 = p.size() > 2 ? p[2] : 0.f;
  if (p2 >= static_cast<float>(r)) return kLegendWheels;
  if (p2 + p1 >= static_cast<float>(r)) return kLegendSpoiler;
  return kCoins;
}

long long DailyRewardRules::WaitSeconds(int frequency) { return 86400LL / std::max(frequency, 1); }

std::string DailyRewardRules::Countdown(long long seconds) {
  if (seconds < 0) seconds = 0;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(std::min<long long>(seconds / 3600, 99)),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return buf;
}

std::string DailyRewardRules::FormatTime(TimePoint t) { return StoredTime::Format(t); }

std::optional<DailyRewardRules::TimePoint> DailyRewardRules::ParseTime(const std::string& text) {
  if (auto t = StoredTime::Parse(text)) return t;
  return StoredTime::ParseCultureText(text);
}

bool DailyRewardRules::IsAvailable(bool hasLast, std::optional<TimePoint> next, TimePoint now) {
  if (!hasLast || !next) return true;
  return *next <= now;
}
