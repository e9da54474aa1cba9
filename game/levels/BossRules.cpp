/*
 * Works out the boss level's choices and amounts without keeping any state: template indices pass
 * through ClampIndex, so a caller gets an index inside its list or -1 for an empty one, and table
 * lookups are handed on to MatchTables.
 */
#include "game/levels/BossRules.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "game/match/MatchTables.h"

int BossRules::ClampIndex(int index, int count, const std::string& what) {
  // The empty list is handled first because std::clamp needs a lower bound no higher than the
  // upper one. With count 20, index 25 becomes 19 and -3 becomes 0.
  if (count <= 0) return -1;
  if (index >= 0 && index < count) return index;
  const int c = std::clamp(index, 0, count - 1);
  engine::Debug::LogWarning(what + " " + std::to_string(index) + " is outside the " + std::to_string(count) +
                            " boss cars; using " + std::to_string(c));
  return c;
}

int BossRules::OpponentIndex(int l, int n) {
  if (n <= 0) return -1;
  return ClampIndex(MatchTables::AICarIndex(l, n), n, "AI_AFTER_GAMEEND");
}

int BossRules::PlayerTemplateIndex(int activeCar, const std::vector<int>& carSort, int count) {
  // With carSort {3, 0, 5}, car 2 gives template 5, while car 7 has no entry and stays 7 until
  // ClampIndex limits it. An empty list skips the missing-entry warning.
  int t = activeCar;
  if (activeCar >= 0 && activeCar < static_cast<int>(carSort.size())) t = carSort[static_cast<size_t>(activeCar)];
  else if (!carSort.empty())
    engine::Debug::LogWarning("car_unlock_sort has no entry " + std::to_string(activeCar) + "; using boss car " +
                              std::to_string(activeCar));
  return ClampIndex(t, count, "ActiveCar");
}

BossRules::BoostChange BossRules::BoostFor(float result, bool giveTorqueOnBoost, float torqueAmountOnBoost) {
  BoostChange b;
  // With 150 as the boost torque, a miss takes 150 from the player; with giveTorqueOnBoost off the
  // player loses nothing, yet the opponent still gains its own torque.
  const float t = giveTorqueOnBoost ? torqueAmountOnBoost : 0.f;
  if (result == 1.f) {
    b.perfect = true;
    b.golds = kPerfectTapGolds;
    b.playerTorque = t;
    b.window = kBoostWindow;
  } else if (result == 0.5f) {
    b.window = kBoostWindow;
  } else if (result == 0.f) {
    b.missed = true;
    b.opponentBoost = 1.f;
    b.opponentTorque = kOpponentBoostTorque;
    b.playerTorque = -t;
    b.window = kBoostWindow;
  }
  return b;
}

float BossRules::BonusBoostSeconds(float amount) { return MatchTables::BoostDuration(amount); }

BossRules::Zone BossRules::ZoneAt(float r, const GaugeAngles& a) {
  // Each band includes its lower edge: with the default angles -62 is yellow, -98 green and -130
  // yellow again. The red end at 0 is included too, while 10 or -161 gives None.
  if ((a.maxRed <= r && r <= a.minCursorRota) || (a.maxCursorRota <= r && r < a.maxYellowSec)) return Zone::Red;
  if ((a.maxYellow <= r && r < a.maxRed) || (a.maxYellowSec <= r && r < a.maxGreen)) return Zone::Yellow;
  if (a.maxGreen <= r && r < a.maxYellow) return Zone::Green;
  return Zone::None;
}

const char* BossRules::ZoneText(Zone z) {
  switch (z) {
    case Zone::Red:
      return "LOW";
    case Zone::Yellow:
      return "MIDDLE";
    case Zone::Green:
      return "HIGH";
    default:
      return "";
  }
}

std::string BossRules::ChineseLabel(const std::string& text) {
  if (text == "LOW") return "低的";
  if (text == "MIDDLE") return "中间";
  if (text == "HIGH") return "高的";
  return text;
}

int BossRules::EngineVisualFor(int s) { return MatchTables::EngineVisualFor(s); }
