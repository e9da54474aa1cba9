#pragma once
#include <optional>
#include <string>

// The coin arithmetic of the result panels, free of any scene object so that every rule can be
// checked on its own. UIManager gathers the inputs from the scene and hands them over.
class LevelRewards {
 public:
  // What the success reward depends on.
  struct SuccessInput {
    int bossBonusGolds = 0;              // B: coins the boss player car collected (0 without a boss fight)
    int bonus = 0;                       // the preference "Bonus" (earning upgrade)
    int successEarningVal = 75;          // remote "Success_Earning_Value"
    int failEarningVal = 20;             // remote "Fail_Earning_Value" (runner share)
    int tmpActiveLevel = 0;              // design level, zero-based
    bool toyCarLevelEnd = false;         // "RC_Car_Level_End_active"
    float myMultiplier = 1.f;            // recorded by SetGold on the toy-car level end
    int bonusLineMultiplier = 1;         // number of the last bonus line crossed (1 when none)
    std::optional<int> challengeReward;  // set while a challenge level is active
    bool bossTractionSystem = false;     // a boss traction system exists in the scene
    int bossLevelMoney = 0;              // "RC_car_boss_level_money"
    int storedLevelCounter = 0;          // "LevelCounter", already advanced by the finish
    bool valentinePrize = false;         // the Valentine money prize is being paid
    bool runnerMode = false;
    int runnerMaxMoney = 0;        // maxLevelMoneyCount of the runner level
    int runnerCollectedMoney = 0;  // moneyCounter of the runner level
  };

  static constexpr int kValentinePrize = 1000;

  // R of the success panel, in the game's order: base, toy-car multiplier (ceiling), bonus line,
  // challenge reward, toy-car boss money, Valentine prize or runner share. `productLog`, when
  // given, receives the toy-car float product as text (it also goes to the engine log).
  static int SuccessReward(const SuccessInput& in, std::string* productLog = nullptr);
  // R of the fail panel: failEarningVal x (design level + 1).
  static int FailReward(int failEarningVal, int tmpActiveLevel);
  // The runner share: F = failEarningVal x (design level + 1), R = trunc(F) + trunc((R - F) /
  // max x collected) in single precision. Unchanged when max equals collected, or when max is not
  // positive (a broken runner level pays the full reward rather than dividing by zero).
  static int RunnerShare(int reward, int failEarningVal, int tmpActiveLevel, int maxMoney, int collected);

  // The needle's multiplier for its local horizontal position x (2 at the far sides, 5 upright).
  static int NeedleMultiplier(float x);

  // The unbounded due test U(n, s, r): n = s is due; else rate 0 never, rate -1 always, otherwise
  // when n - s is a whole multiple of r (also below s).
  static bool IsDueUnbounded(int n, int start, int rate);

  // Clamps a 64-bit amount into the coin range (never negative, at most INT32_MAX).
  static int ClampCoins(long long v);
};
