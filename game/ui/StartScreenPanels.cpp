#include "game/ui/StartScreenPanels.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Debug.h"
#include "engine/locale/Localization.h"
#include "engine/tween/Tween.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/services/GameServices.h"
#include "game/services/SFXMenager.h"

using namespace engine;

namespace {
void Show(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
void Tap() {
  if (SFXMenager::instance) SFXMenager::instance->PlayTapSound();
}
// The challenge levels end with the launch (a failed one stays pending only for its retry).
void ClearSpecialLevels() {
  for (int k = 0; k < 4; ++k) PrefKeys::Special(k).Set(0);
}
}  // namespace

void StartScreenPanels::Awake() {
  Instance = this;
  if (loadingPanelShownThisLaunch) return;  // a reload within this launch
  platform::Services& s = GameServices::Get();
  if (s.analytics) s.analytics->Event("scene_open", PrefKeys::LevelCounter.Get());
  OpenLoadingPanel();
  PrefKeys::BattleEventMode.Set(0);
  ClearSpecialLevels();
  StartCoroutine(CloseLoadingPanel());
}

void StartScreenPanels::Start() {
  const bool sound = PrefKeys::Sound.Get() == 1;
  ShowSoundButtons(sound);
  AudioListener::SetVolume(sound ? 1.f : 0.f);
  ShowVibrationButtons(PrefKeys::Vibration.Get() == 1);
}

void StartScreenPanels::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void StartScreenPanels::OnApplicationQuit() { ClearSpecialLevels(); }

void StartScreenPanels::OpenLoadingPanel() {
  Show(loadingCanvas, true);
  isLoadingPanelOpen = true;
  const RemoteConfigManager* rc = RemoteConfigManager::Instance.get();
  if (rc && rc->isLowUpgradeLevelSystem) PrefKeys::AutoLevel.Set(0);
  // Wake the panels' components now (an object's components wake when it is first activated),
  // then put each panel back as it was: shown, they would cover the start screen and take its taps.
  for (const Ref<GameObject>* p : {&panelGame, &panelSettings, &panelSuccess, &panelFail}) {
    if (!*p || (*p)->activeSelf()) continue;
    (*p)->SetActive(true);
    (*p)->SetActive(false);
  }
  loadingPanelShownThisLaunch = true;
}

Routine StartScreenPanels::CloseLoadingPanel() {
  Ref<Image> bar = loadingInImage;
  auto get = [bar] { return bar ? bar->fillAmount : 0.f; };
  auto set = [bar](float v) {
    if (bar) bar->fillAmount = v;
  };
  if (bar) bar->fillAmount = 0.f;
  if (bar) _fill = Tween::Float(bar.get(), get, set, 1.f, kFirstFillSeconds).SetEase(Ease::OutCirc);
  while (!Localization::IsLocaleSelected()) co_await NextFrame();
  _fill.Kill();
  if (bar) _fill = Tween::Float(bar.get(), get, set, 1.f, kFinalFillSeconds).SetEase(Ease::OutCirc);
  co_await WaitForSeconds(kFinalFillSeconds);
  Show(loadingCanvas, false);
  isLoadingPanelOpen = false;
  // The shop landing check runs with the level manager's first frame.
}

void StartScreenPanels::ShowSoundButtons(bool on) {
  if (buttonSoundOn) buttonSoundOn->gameObject()->SetActive(on);
  if (buttonSoundOff) buttonSoundOff->gameObject()->SetActive(!on);
}

void StartScreenPanels::ShowVibrationButtons(bool on) {
  if (buttonVibrationOn) buttonVibrationOn->gameObject()->SetActive(on);
  if (buttonVibrationOff) buttonVibrationOff->gameObject()->SetActive(!on);
}

void StartScreenPanels::SettingsHandler(bool status) {
  Show(panelSettings, status);
  Tap();
}

void StartScreenPanels::SoundValue(int val) {
  Tap();
  const bool on = val == 1;
  ShowSoundButtons(on);
  PrefKeys::Sound.Set(on ? 1 : 0);
  AudioListener::SetVolume(on ? 1.f : 0.f);
}

void StartScreenPanels::VibrationValue(int val) {
  const bool on = val == 1;
  ShowVibrationButtons(on);
  PrefKeys::Vibration.Set(on ? 1 : 0);
}

void StartScreenPanels::PrivacyButtonFunction() {
  // The publisher's privacy view exists only in the store builds.
  Debug::Log("privacy settings: no publisher view on this platform");
}

void StartScreenPanels::SetMainCanvasRenderMode(RenderMode _renderMode, float _delay) {
  if (_modeRoutine) StopCoroutine(_modeRoutine);
  _modeRoutine = StartCoroutine(RenderModeAfter(_renderMode, _delay));
}

Routine StartScreenPanels::RenderModeAfter(RenderMode mode, float delay) {
  co_await WaitForSecondsRealtime(delay);
  mainCanvasRenderMode = mode;
  _modeRoutine = 0;
}
