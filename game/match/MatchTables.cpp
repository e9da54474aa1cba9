/*
 * Pure lookups and threshold rules, except AICarIndex, which reads and writes saved preferences.
 */
#include "game/match/MatchTables.h"

#include <cmath>

#include "engine/core/Random.h"
#include "game/core/PrefKeys.h"

int MatchTables::AICarIndex(int t, int n) {
  // With n = 4, t from 0 to 14 gives templates 1 to 3, five levels each; 0 is not used here.
  if (t < 5 * n - 5) return t / 5 + 1;
  // True unless t is a multiple of 5. Levels 16 to 19 thus set the flag again, and level 20 draws
  // anew.
  if ((t + 1) % 5 != 1) {
    PrefKeys::IsAIChangable.Set(1);
    return PrefKeys::AIAfterGameEnd.Get();
  }
  if (PrefKeys::IsAIChangable.Get() == 1) {
    int a = engine::Random::Range(0, n);
    PrefKeys::AIAfterGameEnd.Set(a);
    // Cleared so that asking again at the same level returns the stored opponent instead of
    // another draw.
    PrefKeys::IsAIChangable.Set(0);
    return a;
  }
  return PrefKeys::AIAfterGameEnd.Get();
}

int MatchTables::PulledLoadIndex(int t, int m, bool gateShared, bool wreckingBall) {
  // The gate rule wins when both flags are set.
  if (gateShared) return 2;
  if (wreckingBall) return 35;
  return m == 0 ? t : t % m;
}

// Levels below 0 count as 0. A second link first appears at level 11, {8, 0}; above 20 there is
// none.
MatchTables::ChainType MatchTables::ChainTypeFor(int l) {
  static const int kD[21] = {0, 0, 1, 1, 2, 3, 4, 4, 5, 6, 7, 8, 8, 9, 10, 11, 12, 13, 13, 13, 13};
  static const int kC[21] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 2, 3, 4, 5, 6, 6, 7, 7};
  if (l < 0) l = 0;
  if (l > 20) return {13, -1};
  return {kD[l], kC[l]};
}

float MatchTables::LinkStartSize(int d) {
  if (d < 3) return 30.f;
  if (d < 7) return 50.f;
  if (d < 11) return 8.f;
  if (d < 13) return 25.f;
  return 23.f;
}

float MatchTables::LinkEndSize(int d, int l) {
  float h = LinkStartSize(d);
  // The growth stops at level 20, where 2.25 * 20 is the same 45. For d = 8 and l = 11 the size is
  // 8 + 24.75 = 32.75.
  return l <= 20 ? h + 2.25f * static_cast<float>(l) : h + 45.f;
}

int MatchTables::EngineVisualFor(int s) {
  if (s < 2) return -1;
  if (s <= 5) return s - 2;
  if (s >= 20) return 11;
  // Two levels share a visual: 6 and 7 give 4, 19 gives 10.
  return 4 + (s - 6) / 2;
}

int MatchTables::CosmeticIndex(int stored, int count, bool* pastEnd) {
  if (pastEnd) *pastEnd = false;
  if (stored < 0 || count <= 0) return -1;
  if (stored >= count) {
    if (pastEnd) *pastEnd = true;
    return count - 1;
  }
  return stored;
}

float MatchTables::BoostDuration(float amount) {
  // Exact comparison works because these four fractions have exact float values; 0.3 gives 0.
  if (amount == 1.f) return 4.f;
  if (amount == 0.75f) return 3.f;
  if (amount == 0.5f) return 2.f;
  if (amount == 0.25f) return 1.f;
  return 0.f;
}

bool MatchTables::WarningShown(float force, float resistance, bool shownNow) {
  if (force > 0.75f * resistance) return true;
  if (force < 0.7f * resistance) return false;
  return shownNow;
}

MatchTables::ElementEvents MatchTables::EvaluateElement(float tension, float r, bool onNoTearLayer) {
  ElementEvents e;
  e.tear = tension > r && !onNoTearLayer;
  e.forceMax = tension > 0.5f * r;
  e.chestMax = tension > 0.125f * r;
  // A NoTear element still raises the force and chest events, but neither tears nor tints.
  if (!onNoTearLayer) {
    e.tint = true;
    // Avoids dividing by zero: with r = 0 a positive tension gives full tint.
    float t = r != 0.f ? tension / r : (tension > 0.f ? 1.f : 0.f);
    e.tintT = t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
  }
  return e;
}
