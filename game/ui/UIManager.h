#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The level's screens: the start countdown and the result panels. Here: the countdown that hands
// over to GameManager::StartGameSystem, the success and fail panels after their delays, and the
// level counter label.
class UIManager : public engine::Component {
 public:
  static inline engine::Ref<UIManager> Instance;

  static constexpr float kCountdownSeconds = 3.f;
  static constexpr float kSuccessPanelDelay = 2.f;
  static constexpr float kFailPanelDelay = 3.f;

  engine::Ref<engine::GameObject> highlightBG, bossLevelText, chestLevelText, levelCounterText;
  engine::Ref<engine::GameObject> garagePanel, startPanel, panelSuccess, panelFail;
  // The number the level counter label shows.
  int levelCounterNumber = 1;
  int selectedChallengesLevel = 0;
  // Seconds left of the start countdown (0 when none runs).
  int countdown = 0;

  void Awake() override;
  void OnDestroy() override;

  void LevelStart();
  void LevelEnd();
  void LevelFail();
  void SetLevelCounter(int number);
};
