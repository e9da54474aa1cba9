#pragma once
#include <string>
#include <vector>

// The rules of the boss level pulled out of its components: which templates a level uses, what a
// tap of the gauge is worth and what it changes on the two cars, how long the boosts last, and the
// gauge's zones. Each is a plain function, so every rule is tested on its own.
class BossRules {
 public:
  static constexpr float kBoostTapPeriod = 10.f;        // seconds of play between two tap timers
  static constexpr float kBoostWindow = 2.5f;           // real seconds a tap result's boost lasts
  static constexpr float kOpponentBoostTorque = 150.f;  // what a missed tap gives the opponent
  static constexpr int kPerfectTapGolds = 25;
  static constexpr float kAlmostThereDistance = 25.f;
  static constexpr float kHolderFollowerDistance = 7.5f;
  static constexpr int kFreezeRotationX = 16, kFreezePositionX = 2, kFreezePositionZ = 8;

  // Opponent template for design index l with n templates ("AI_AFTER_GAMEEND" past the list, see
  // MatchTables::AICarIndex), kept inside the list: a stored index past it is clamped, with a warning.
  static int OpponentIndex(int l, int n);
  // The player's boss template for the garage car `activeCar` through "car_unlock_sort"; a car
  // without an entry uses its own index, and an index outside the `count` templates is clamped
  // (both with a warning). -1 when there are no templates.
  static int PlayerTemplateIndex(int activeCar, const std::vector<int>& carSort, int count);
  // Clamps a stored or remote index into [0, count) with a warning naming `what`; -1 for no list.
  static int ClampIndex(int index, int count, const std::string& what);

  // What one tap result does to the torques: the boss car's change and the opponent's (each undone
  // exactly when the boost window ends), the opponent's boost, and the coins it earns.
  struct BoostChange {
    float playerTorque = 0.f;
    float opponentTorque = 0.f;
    float opponentBoost = 0.f;
    int golds = 0;
    float window = 0.f;  // real seconds until the changes are undone
    bool perfect = false, missed = false;
  };
  // 1 (perfect), 0.5, 0 (missed); any other value has no window.
  static BoostChange BoostFor(float result, bool giveTorqueOnBoost, float torqueAmountOnBoost);
  // Real seconds a post-finish bonus boost of `amount` lasts: 4 s for 1, 3 for 0.75, 2 for 0.5,
  // 1 for 0.25, none for any other amount.
  static float BonusBoostSeconds(float amount);

  // The gauge's signed angles (degrees), ordered minCursorRota >= maxRed > maxYellow > maxGreen >
  // maxYellowSec > maxCursorRota, so the arc reads red, yellow, green, yellow, red.
  struct GaugeAngles {
    float minCursorRota = 0.f, maxRed = -30.f, maxYellow = -62.f, maxGreen = -98.f, maxYellowSec = -130.f,
          maxCursorRota = -160.f;
  };
  enum class Zone { None, Red, Yellow, Green };
  static Zone ZoneAt(float r, const GaugeAngles& a);
  // The gauge's label texts and their Chinese forms.
  static const char* ZoneText(Zone z);                       // "LOW", "MIDDLE", "HIGH" (red, yellow, green)
  static std::string ChineseLabel(const std::string& text);  // "低的", "中间", "高的"; else unchanged

  // Engine visual for strength level s: none below 2, then 2-5 -> s-2, two levels a step up to 11.
  static int EngineVisualFor(int s);
  // Rigid-body constraint bits.
  static int Without(int constraints, int bits) { return constraints & ~bits; }
  static int With(int constraints, int bits) { return constraints | bits; }
};
