/*
 * Drives the level's sounds by polling the match once per frame. Update first sets the listener
 * from the sound switch, then works out whether the cars are running and passes that to the engine
 * and strain loops, and last looks for a fresh tear or a new meter verdict. Both loops set their
 * own volume and pitch and stop themselves when they should not run, while one-shots go through
 * the SFX component or the effect source. Values kept from the previous frame turn lasting states
 * into single sounds.
 */
#include "game/scene/GameSounds.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/match/cars/BonusTapController.h"
#include "game/match/TractionFightManager.h"
#include "game/match/cars/TractionSystemController.h"
#include "engine/vehicle/CarController.h"
#include "game/services/SFXMenager.h"

using namespace engine;

bool GameSounds::SoundOn() { return PlayerPrefs::GetInt(PrefKeys::Sound.key, 0) == 1; }

// Squaring makes the sound grow slowly at first: force 50 against resistance 100 gives r of about
// 0.25 but a level of only about 0.06. A zero or negative argument gives silence, which also
// avoids a division by zero.
float GameSounds::StrainLevel(float force, float resistance) {
  if (resistance <= 0.f || force <= 0.f) return 0.f;
  const float r = std::clamp((force / resistance - 0.33f) / 0.67f, 0.f, 1.f);
  return r * r;
}

void GameSounds::Awake() { Instance = this; }

void GameSounds::OnDestroy() {
  // Only the registered instance clears the pointer, so destroying an older one leaves a newer
  // registration alone.
  if (Instance.get() == this) Instance = nullptr;
}

void GameSounds::Start() {
  // A tap on every button of the scene, as a player of casual games expects from any press.
  for (Button* b : FindObjectsOfType<Button>(true)) {
    Ref<GameSounds> self = this;
    b->onClick.Add(this, [self] {
      if (self && self->sfx) self->sfx->PlayTapSound();
    });
  }
}

void GameSounds::Update() {
  const bool on = SoundOn();
  // listenerOn_ starts at -1, which equals neither 0 nor 1, so the first frame sets the volume;
  // later frames do so only on a change.
  if (listenerOn_ != static_cast<int>(on)) {
    listenerOn_ = on;
    AudioListener::SetVolume(on ? 1.f : 0.f);
  }
  const TractionFightManager* match = TractionFightManager::Instance.get();
  const TractionSystemController* player = match ? match->activePlayerTractionSystem.get() : nullptr;
  // The cars run from their release until the result panel opens or the chain tears.
  const bool running = on && player && match->isTractionStarted && !player->isTeared && GameManager::isPlayerWon == 0;
  UpdateEngine(running);
  UpdateStrain(running && !match->isBonusStageStarted);
  WatchEvents();
}

void GameSounds::UpdateEngine(bool running) {
  AudioSource* src = engineSource.get();
  if (!src) return;
  const TractionSystemController* player = TractionSystemController::Instance.get();
  CarController* car = player ? player->vehicle() : nullptr;
  VehicleController* vc = car ? car->controller() : nullptr;
  if (!running || !vc) {
    if (src->isPlaying()) src->Stop();
    return;
  }
  // Idle hum under the load note: the gas brings the load in, the speed and the load raise the pitch.
  src->volume = engineVolumeScale * std::clamp(0.3f * vc->idleVolume() + 0.7f * vc->engineVolume(), 0.f, 1.f);
  src->pitch = vc->enginePitch();
  if (!src->isPlaying()) src->Play();
}

void GameSounds::UpdateStrain(bool running) {
  AudioSource* src = strainSource.get();
  if (!src) return;
  const TractionSystemController* player = TractionSystemController::Instance.get();
  const float level = running && player ? StrainLevel(player->MainChainForce(), player->MainChainResistance()) : 0.f;
  // A level of 0.01 means r of 0.1, so the loop starts at about 40% of the resistance.
  if (level <= 0.01f) {
    if (src->isPlaying()) src->Stop();
    return;
  }
  src->volume = strainVolumeScale * level;
  src->pitch = 0.8f + 0.6f * level;
  if (!src->isPlaying()) src->Play();
}

void GameSounds::WatchEvents() {
  const TractionSystemController* player = TractionSystemController::Instance.get();
  const bool torn = player && player->isTeared;
  // Comparing with the previous frame makes a chain that stays torn sound once.
  if (torn && !wasTorn_ && sfx) {
    sfx->PlayChainSound();
    sfx->PlayCrashSound();
  }
  wasTorn_ = torn;
  const BonusTapController* meter =
      player ? player->gameObject()->GetComponentInChildren<BonusTapController>(true) : nullptr;
  const std::string verdict = meter ? meter->lastVerdict : std::string();
  // The same verdict shown twice without a different text in between sounds once.
  if (verdict != lastVerdict_ && !verdict.empty()) {
    const int level = verdict == "FANTASTIC!" ? 0 : (verdict == "NICE!" ? 1 : 2);
    if (SoundOn()) PlayEffect(verdictClips[level]);
  }
  lastVerdict_ = verdict;
}

void GameSounds::PlayEffect(const AudioClipPtr& clip, float volume) {
  AudioSource* src = effectSource.get();
  if (!src || !clip || !SoundOn()) return;
  src->PlayOneShot(clip, volume);
}

void GameSounds::PlayNamed(const std::string& name) {
  if (name == "coin_click") {
    if (sfx) sfx->PlayCoinOnClickSound();
  } else if (name == "success") {
    if (sfx) sfx->PlaySuccessSound();
  } else if (name == "tap") {
    if (sfx) sfx->PlayTapSound();
  } else if (name == "countdown") {
    PlayEffect(countdownClip);
  } else if (name == "go") {
    PlayEffect(goClip);
  } else if (name == "fail") {
    PlayEffect(failClip);
  } else if (name == "coin_tick") {
    // The first tick passes because lastCoinTick_ starts negative; unscaled time keeps the spacing
    // independent of the time scale.
    if (lastCoinTick_ >= 0.0 && Time::unscaledTime - lastCoinTick_ < coinTickInterval) return;
    lastCoinTick_ = Time::unscaledTime;
    PlayEffect(coinTickClip, 0.6f);
  }
}
