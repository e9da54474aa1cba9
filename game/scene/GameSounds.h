#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SFXMenager;

// The sounds of the level around the one-shot effects of SFXMenager: the engine note that follows
// the gas and the speed, the chain's strain rising with its tension, the tear, the tap meter's
// verdict, the countdown, the coins counting up, the fail sting and a tap on every button. It
// watches the match every frame rather than being called from it, and it honours the player's
// sound switch: with "Sound" not 1 the listener is muted, so nothing at all is heard.
class GameSounds : public engine::Component {
 public:
  static inline engine::Ref<GameSounds> Instance;

  engine::Ref<SFXMenager> sfx;
  engine::Ref<engine::AudioSource> engineSource, strainSource, effectSource;
  engine::AudioClipPtr countdownClip, goClip, coinTickClip, failClip;
  engine::AudioClipPtr verdictClips[3];  // best, good, weakest verdict
  // Coins counting up tick at most this often (real seconds).
  float coinTickInterval = 0.05f;
  float engineVolumeScale = 0.55f;
  float strainVolumeScale = 0.8f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The result screens' named sounds: "coin_click", "success", "tap", "countdown", "go", "fail",
  // "coin_tick". An unknown name does nothing.
  void PlayNamed(const std::string& name);

  static bool SoundOn();
  // The strain loop's loudness for a chain force and its tear resistance: silent up to a third of
  // the resistance, then rising to full at the tear.
  static float StrainLevel(float force, float resistance);

 private:
  void UpdateEngine(bool running);
  void UpdateStrain(bool running);
  void WatchEvents();
  void PlayEffect(const engine::AudioClipPtr& clip, float volume = 1.f);
  bool wasTorn_ = false;
  std::string lastVerdict_;
  double lastCoinTick_ = -1.0;
  int listenerOn_ = -1;
};
