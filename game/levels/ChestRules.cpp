/*
 * Turns a configured difficulty and a rock count into a starting setup, then steps the pull count
 * until the chest comes free. The functions keep no state: Pulse and PullStep change only what the
 * caller passes by reference, so the caller has to store it between calls.
 */
#include "game/levels/ChestRules.h"

#include <algorithm>

#include "game/core/RemoteConfigManager.h"
#include "game/match/MatchLists.h"

int ChestRules::ClampDifficulty(int remote, int rocks) { return std::clamp(remote, 1, std::max(rocks, 0) + 1); }

ChestRules::Setup ChestRules::SetupFor(int remoteDifficulty, int rocks) {
  Setup s;
  // With 2 rocks, a remote value of 5 is clamped to 3 and leaves both rocks on, while 1 switches
  // both off.
  s.difficulty = ClampDifficulty(remoteDifficulty, rocks);
  // The rocks left to crack are one fewer than the pulls; the last pull frees the chest.
  s.rocksOffAtStart = std::max(rocks, 0) + 1 - s.difficulty;
  if (s.difficulty == 2) s.releaseMultiplier = 0.4f;
  if (s.difficulty == 1) s.raise = 0.5f;
  return s;
}

int ChestRules::VariantForTheme(int activeTheme) {
  switch (activeTheme) {
    case 0:
    case 2:
      return 0;
    case 1:
      return 1;
    case 3:
      return 2;
    case 4:
      return 3;
    default:
      return -1;
  }
}

ChestRules::PulseResult ChestRules::Pulse(PulseState& s) {
  PulseResult r;
  if (s.pulseCounter >= s.difficulty || s.isReleased) return r;
  r.acted = true;
  // At difficulty 3 the first two pulls return slots 0 and 1, and the third returns -1 and
  // releases.
  if (s.pulseCounter < s.difficulty - 1) r.removeObstacle = s.pulseCounter;
  ++s.pulseCounter;
  if (s.pulseCounter == s.difficulty) {
    s.isReleased = true;
    r.released = true;
  }
  return r;
}

// Between 8 and 9 nothing changes, so a distance that wavers around 9 fires one pull, not several.
bool ChestRules::PullStep(bool& armed, float d) {
  if (d >= kPullDistance && armed) {
    armed = false;
    return true;
  }
  if (d <= kRearmDistance) armed = true;
  return false;
}

float ChestRules::PullHelp(float d, float dt) { return kPullHelp * dt / std::max(d, kStopDistance); }

int ChestRules::KeyLevelFor(const std::string& list, int level) {
  for (const std::string& entry : RemoteConfigManager::SplitList(list)) {
    int n = 0;
    if (MatchLists::ToInt(entry, n) && n == level) return n;
  }
  return 0;
}
