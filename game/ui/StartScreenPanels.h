#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

// The start screen around the level: the loading panel shown once per launch (its bar fills while
// the texts load), the settings panel (sound, vibration, privacy) and the main canvas's render mode
// while a 3D car is revealed over it.
//
// Once per launch means once per process: the flag lives in memory, so a launch after the game
// was killed without its quit hook still shows the panel, sends "scene_open", leaves the battle
// event and clears the challenge levels.
class StartScreenPanels : public engine::Component {
 public:
  static inline engine::Ref<StartScreenPanels> Instance;
  // Set once the first scene of this process opened the loading panel.
  static inline bool loadingPanelShownThisLaunch = false;

  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

  static constexpr float kFirstFillSeconds = 4.f;
  static constexpr float kFinalFillSeconds = 2.f;

  engine::Ref<engine::GameObject> loadingCanvas, panelGame, panelSettings, panelSuccess, panelFail;
  engine::Ref<engine::Image> loadingInImage;
  engine::Ref<engine::Button> buttonSoundOn, buttonSoundOff, buttonVibrationOn, buttonVibrationOff;
  engine::Ref<engine::GameObject> mainCanvas;
  RenderMode mainCanvasRenderMode = RenderMode::ScreenSpaceOverlay;
  bool isLoadingPanelOpen = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  void OpenLoadingPanel();
  engine::Routine CloseLoadingPanel();
  void SettingsHandler(bool status);
  void SoundValue(int val);
  void VibrationValue(int val);
  void ProgressionMap(bool) {}
  void PrivacyButtonFunction();
  void SetMainCanvasRenderMode(RenderMode _renderMode, float _delay);
  void SetCanvasSettings() { SetMainCanvasRenderMode(RenderMode::ScreenSpaceOverlay, 0.1f); }

  // Tests: forget that this process showed the panel (as a new launch would).
  static void ForgetLaunch() { loadingPanelShownThisLaunch = false; }

 private:
  void ShowSoundButtons(bool on);
  void ShowVibrationButtons(bool on);
  engine::Routine RenderModeAfter(RenderMode mode, float delay);
  engine::TweenHandle _fill;
  uint64_t _modeRoutine = 0;
};
