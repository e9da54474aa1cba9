/*
 * Maps bot names to kinds and back, and decides on each call whether a bot holds, from the view
 * and one remembered flag.
 */
#include "bench/balance/BalanceBot.h"

#include <cmath>

std::optional<BalanceBot::Kind> BalanceBot::Parse(const std::string& name) {
  // The match is exact, so "Careful" yields nullopt.
  for (Kind k : All())
    if (name == Name(k)) return k;
  return std::nullopt;
}

const std::vector<BalanceBot::Kind>& BalanceBot::All() {
  static const std::vector<Kind> all = {Kind::Careful, Kind::Greedy, Kind::Idle, Kind::Rhythm};
  return all;
}

const char* BalanceBot::Name(Kind kind) {
  switch (kind) {
    case Kind::Careful:
      return "careful";
    case Kind::Greedy:
      return "greedy";
    case Kind::Idle:
      return "idle";
    case Kind::Rhythm:
      return "rhythm";
  }
  return "careful";
}

void BalanceBot::Reset() { hold_ = kind_ != Kind::Idle; }

bool BalanceBot::Hold(const View& v) {
  switch (kind_) {
    case Kind::Idle:
      return false;
    case Kind::Greedy:
      return true;
    case Kind::Rhythm: {
      if (v.pullSeconds < 0.f) return true;
      // Wraps pull time into one cycle, which opens with the hold part.
      const float phase = std::fmod(v.pullSeconds, kRhythmHold + kRhythmRelease);
      return phase < kRhythmHold;
    }
    case Kind::Careful:
      // Holds on frames 0 and 1 of each ten, leaving hold_ as it was.
      if (v.meterShown) return (v.frame % 10) < 2;
      // Between the two thresholds the last choice stands: at resistance 10, a hold dropped by the
      // warning resumes only below force 5.
      if (v.warningShown) hold_ = false;
      else if (v.chainForce < 0.5f * v.chainResistance) hold_ = true;
      return hold_;
  }
  return false;
}
