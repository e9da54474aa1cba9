/*
 * Turns level results into coin amounts, computing in wider types and clamping to int at the end.
 * SuccessReward runs its steps in a fixed order because later ones can replace the running amount
 * outright; in runner mode it passes the result on to RunnerShare. The needle and due-level rules
 * stand apart, and nothing here keeps state.
 */
#include "game/ui/LevelRewards.h"

#include <climits>
#include <cmath>
#include <sstream>

#include "engine/core/Debug.h"

int LevelRewards::ClampCoins(long long v) {
  if (v < 0) return 0;
  if (v > INT_MAX) return INT_MAX;
  return static_cast<int>(v);
}

int LevelRewards::SuccessReward(const SuccessInput& in, std::string* productLog) {
  // 1. base
  const long long e = in.toyCarLevelEnd ? 0 : in.bonus;
  long long r = static_cast<long long>(in.bossBonusGolds) + e +
                static_cast<long long>(in.successEarningVal) * (in.tmpActiveLevel + 1);
  // 2. toy-car level end multiplier
  if (in.toyCarLevelEnd) {
    // With 75 per level, level index 2, no boss coins and multiplier 1.5, 225 becomes 337.5 and is
    // paid as 338; the bonus was left out of the base in this case.
    const float product = in.myMultiplier * static_cast<float>(r);
    std::ostringstream s;
    s << product;
    engine::Debug::Log(s.str());
    if (productLog) *productLog = s.str();
    r = static_cast<long long>(std::ceil(static_cast<double>(product)));
  }
  // 3. bonus line
  r *= in.bonusLineMultiplier;
  // 4. challenge level
  if (in.challengeReward) r = *in.challengeReward;
  // 5. toy-car boss level
  if (in.toyCarLevelEnd && in.bossTractionSystem)
    r = static_cast<long long>(in.bossLevelMoney) * (in.storedLevelCounter / 5);
  // 6. Valentine prize or runner share
  if (in.valentinePrize) {
    r = kValentinePrize;
  } else if (in.runnerMode) {
    r = RunnerShare(ClampCoins(r), in.failEarningVal, in.tmpActiveLevel, in.runnerMaxMoney, in.runnerCollectedMoney);
  }
  return ClampCoins(r);
}

int LevelRewards::FailReward(int failEarningVal, int tmpActiveLevel) {
  return ClampCoins(static_cast<long long>(failEarningVal) * (tmpActiveLevel + 1));
}

int LevelRewards::RunnerShare(int reward, int failEarningVal, int tmpActiveLevel, int maxMoney, int collected) {
  if (maxMoney == collected) return reward;
  if (maxMoney <= 0) {
    engine::Debug::LogWarning("runner level without money to collect; the full reward is paid");
    return reward;
  }
  // Reward 225, f 60, 4 of 10 collected: 60 + 165 / 10 * 4 = 126. Nothing collected still pays f.
  const float f = static_cast<float>(failEarningVal) * static_cast<float>(tmpActiveLevel + 1);
  const float share = (static_cast<float>(reward) - f) / static_cast<float>(maxMoney) * static_cast<float>(collected);
  return ClampCoins(static_cast<long long>(std::trunc(f)) + static_cast<long long>(std::trunc(share)));
}

// Each upper bound belongs to its own band, so -250 gives 2 but 250 gives 3.
int LevelRewards::NeedleMultiplier(float x) {
  if (x <= -250.f) return 2;
  if (x <= -150.f) return 3;
  if (x <= -50.f) return 4;
  if (x <= 50.f) return 5;
  if (x <= 150.f) return 4;
  if (x <= 250.f) return 3;
  return 2;
}

bool LevelRewards::IsDueUnbounded(int n, int start, int rate) {
  if (n == start) return true;
  // Must come before the remainder below, which would divide by zero.
  if (rate == 0) return false;
  if (rate == -1) return true;
  return (static_cast<long long>(n) - start) % rate == 0;
}
