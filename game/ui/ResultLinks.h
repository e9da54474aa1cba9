#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>

// What the result screens read from, and ask of, the Parts around them that the screens do not
// own (boss car, bonus lines, runner money, upgrade buttons, challenge popup, toy-car continue,
// sounds ...). Each Part wires its link when it wakes; an unwired link reads as its default and
// an unwired request does nothing (the defaults are those of a plain tug-of-war level).
struct ResultLinks {
  // Coins the boss player car collected with its boosts (B); 0 when unwired.
  static inline std::function<int()> bossCollectedBonusGolds;
  // The boss player car's bonus-line multiplier when a boss traction system exists, else nullopt.
  static inline std::function<std::optional<int>()> bossBonusMultiplierOnLevelEnd;
  // TractionFightManager.bonusMultiplierOnLevelEnd (number of the last bonus line, 1 when none).
  static inline std::function<int()> bonusMultiplierOnLevelEnd;
  // The runner level's (maxLevelMoneyCount, moneyCounter); unwired = all collected.
  static inline std::function<std::pair<int, int>()> runnerMoney;
  // Level-end wall game active and the player's traction system moving by itself.
  static inline std::function<bool()> isLevelEndGameActive;
  static inline std::function<bool()> playerMovesAutomatically;
  // Number of cars in the progression car list, and the progression car offer routine.
  static inline std::function<int()> progressionCarCount;
  static inline std::function<void()> startProgressionCarOffer;
  // The toy level-end panel is hidden and a pending toy-car offer shown.
  static inline std::function<void()> toyLevelEndPanelClosed;

  static inline std::function<void(int buttonIndex, bool flag)> updateUpgradeButtonPrices;
  static inline std::function<void()> clearSpecialLevel;
  static inline std::function<void(int index)> setChallengePopup;
  static inline std::function<void(bool visible)> setChallengePopupVisible;
  static inline std::function<void()> toyCarContinue;                    // ToyCarLevelEndManager.ContinueButtonFunc
  static inline std::function<void()> callLevelEndTutorial;              // LevelEndTutorialManager.CallTutorialScreen
  static inline std::function<void(bool visible)> setNitroPanelVisible;  // BattleEventNitroController
  static inline std::function<void()> startRunnerRace;                   // RunnerVehicleController.StartRace
  // Sound effects by name: "coin_click", "success", "tap", "countdown" (each of 3, 2, 1), "go"
  // (the start word), "fail" (the fail panel opens), "coin_tick" (the balance counts up a step).
  static inline std::function<void(const std::string& sound)> playSound;

  static int BossCollectedBonusGolds() { return bossCollectedBonusGolds ? bossCollectedBonusGolds() : 0; }
  static std::optional<int> BossBonusMultiplier() {
    return bossBonusMultiplierOnLevelEnd ? bossBonusMultiplierOnLevelEnd() : std::nullopt;
  }
  static int BonusMultiplier() { return bonusMultiplierOnLevelEnd ? bonusMultiplierOnLevelEnd() : 1; }
  static void PlaySound(const std::string& s) {
    if (playSound) playSound(s);
  }
  static void UpdateUpgradeButtonPrices(int i, bool flag) {
    if (updateUpgradeButtonPrices) updateUpgradeButtonPrices(i, flag);
  }

  // Unwires everything (tests, scene teardown).
  static void Clear() {
    bossCollectedBonusGolds = nullptr;
    bossBonusMultiplierOnLevelEnd = nullptr;
    bonusMultiplierOnLevelEnd = nullptr;
    runnerMoney = nullptr;
    isLevelEndGameActive = nullptr;
    playerMovesAutomatically = nullptr;
    progressionCarCount = nullptr;
    startProgressionCarOffer = nullptr;
    toyLevelEndPanelClosed = nullptr;
    updateUpgradeButtonPrices = nullptr;
    clearSpecialLevel = nullptr;
    setChallengePopup = nullptr;
    setChallengePopupVisible = nullptr;
    toyCarContinue = nullptr;
    callLevelEndTutorial = nullptr;
    setNitroPanelVisible = nullptr;
    startRunnerRace = nullptr;
    playSound = nullptr;
  }
};
