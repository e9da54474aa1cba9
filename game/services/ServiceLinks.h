#pragma once
#include <functional>
#include <string>
#include <vector>

// What the service hooks read from, and tell, the level flow. The level flow sits above the
// services (it calls them), so it wires these when its managers wake; an unwired link reads as
// its default and an unwired notification does nothing.
struct ServiceLinks {
  // GameManager.Instance.activeLevel (zero-based); 0 when unwired.
  static inline std::function<int()> activeLevel;
  // Sets GameManager.LevelPlayTimer to 0.
  static inline std::function<void()> resetLevelPlayTimer;
  // Sets RemoteConfigManager.isRwWatched.
  static inline std::function<void()> setRewardedWatched;
  // RemoteConfigManager.isTestModeOn; unwired leaves the ads hub's own `testMode`.
  static inline std::function<bool()> isTestModeOn;
  // RemoteConfigManager.isAdminModeOn ("Admin_Mode_On"); false when unwired.
  static inline std::function<bool()> isAdminModeOn;
  // SpecialLevelController.instance.isSpecialActive; false when unwired.
  static inline std::function<bool()> isSpecialActive;
  // UIManager.selectedChallengesLevel; 0 when unwired.
  static inline std::function<int()> selectedChallengesLevel;
  // UIManager.winnerSentences / loserSentences (null when there is no UIManager).
  static inline std::function<std::vector<std::string>*()> winnerSentences;
  static inline std::function<std::vector<std::string>*()> loserSentences;

  static int ActiveLevel() { return activeLevel ? activeLevel() : 0; }
  static void ResetLevelPlayTimer() {
    if (resetLevelPlayTimer) resetLevelPlayTimer();
  }
  static void SetRewardedWatched() {
    if (setRewardedWatched) setRewardedWatched();
  }
  static bool IsSpecialActive() { return isSpecialActive && isSpecialActive(); }
  static int SelectedChallengesLevel() { return selectedChallengesLevel ? selectedChallengesLevel() : 0; }

  // Unwires everything (tests).
  static void Clear() {
    activeLevel = nullptr;
    resetLevelPlayTimer = nullptr;
    setRewardedWatched = nullptr;
    isTestModeOn = nullptr;
    isAdminModeOn = nullptr;
    isSpecialActive = nullptr;
    selectedChallengesLevel = nullptr;
    winnerSentences = nullptr;
    loserSentences = nullptr;
  }
};
