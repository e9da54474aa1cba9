/*
 * Turns a level counter and a difficulty level into the opponent's Stats. ApplyTables overwrites
 * the passed-in values from '*'-separated lists and ApplyDifficulty scales what it finds, so the
 * tables have to be applied first or they would wipe out the scaling.
 */
#include "game/match/cars/AIDifficulty.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "game/match/MatchLists.h"

// Integer division keeps one entry for five levels: counter 37 gives 7, and from 95 on the result
// stays at 19.
int AIDifficulty::CarIndex(int levelCounter) { return std::clamp(levelCounter / 5, 0, 19); }
int AIDifficulty::WindowIndex(int levelCounter) { return std::clamp(levelCounter / 10, 0, 9); }

namespace {
void TakeInt(float& field, const std::string& list, int i, const char* what) {
  auto items = MatchLists::Split(list, '*');
  int v = 0;
  if (i < static_cast<int>(items.size()) && MatchLists::ToInt(items[static_cast<size_t>(i)], v)) {
    field = static_cast<float>(v);
    return;
  }
  engine::Debug::LogWarning(std::string("AI table ") + what + " has no entry " + std::to_string(i));
}
void TakeFloat(float& field, const std::string& list, int i, const char* what) {
  auto items = MatchLists::Split(list, '*');
  float v = 0;
  if (i < static_cast<int>(items.size()) && MatchLists::ToFloat(items[static_cast<size_t>(i)], v)) {
    field = v;
    return;
  }
  engine::Debug::LogWarning(std::string("AI table ") + what + " has no entry " + std::to_string(i));
}
void TakePair(float& lo, float& hi, const std::string& list, int i, const char* what) {
  auto items = MatchLists::Split(list, '*');
  // ParsePair writes straight into lo and hi, so keeping the template's pair relies on it leaving
  // both alone when it fails.
  if (i < static_cast<int>(items.size()) && MatchLists::ParsePair(items[static_cast<size_t>(i)], lo, hi)) return;
  engine::Debug::LogWarning(std::string("AI table ") + what + " has no pair at " + std::to_string(i));
}
}  // namespace

void AIDifficulty::ApplyTables(Stats& s, const Tables& t, int levelCounter) {
  int j = CarIndex(levelCounter), k = WindowIndex(levelCounter);
  TakeInt(s.torque, t.torque, j, "AI_Torque");
  TakeInt(s.mass, t.mass, j, "AI_Mass");
  TakeInt(s.topSpeed, t.topSpeed, j, "AI_Top_Speed");
  TakeFloat(s.forceMultiplier, t.forceMultipliers, k, "AI_Force_Multiplier");
  TakePair(s.gasMin, s.gasMax, t.gasMinMax, k, "AI_Gas_Min_Max");
  TakePair(s.freeMin, s.freeMax, t.freeMinMax, k, "AI_Free_Min_Max");
}

void AIDifficulty::ApplyDifficulty(Stats& s, int designIndex, int difLevel, float bossMultiplier) {
  if ((designIndex + 1) % 5 == 0) s.torque *= bossMultiplier > 0.f ? bossMultiplier : 1.f;
  // With forceMultiplier 1.5 and difLevel 2 the stretch is 3, so a gas window of 1 to 3 seconds
  // becomes 3 to 9; the free window is untouched.
  float stretch = s.forceMultiplier * static_cast<float>(difLevel > 1 ? difLevel : 1);
  s.gasMin *= stretch;
  s.gasMax *= stretch;
}
