/*
 * Drives one main voice and any overlapping one-shots through the audio backend, keeping a
 * separate clock for each. Play and PlayOneShot register the source and start voices under fresh
 * ids; AudioSystem then calls Advance to move the clocks, wrap or end sounds and resend
 * parameters. Pausing only changes a flag in those parameters, so voices stay in the backend and
 * keep their places.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

VoiceParams AudioSource::Params(float scale, bool oneShot) const {
  VoiceParams p;
  // Only the volume has an upper limit: volume 0.5 with a one-shot scale of 3 gives 1.5.
  p.sourceVolume = std::clamp(volume, 0.f, 1.f) * std::max(0.f, scale);
  const bool held = paused_ || (AudioListener::pause() && !ignoreListenerPause);
  p.volume = mute ? 0.f : p.sourceVolume * AudioListener::volume();
  p.pitch = std::max(0.f, pitch);
  p.loop = oneShot ? false : loop;
  p.oneShot = oneShot;
  p.paused = held;
  p.source = gameObject() ? gameObject()->name() : std::string();
  return p;
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Debug::LogWarning(std::string("Can not ") + what + " a disabled audio source");
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("play")) return;
  auto& b = AudioSystem::backend();
  // The old voice ends before the clip is checked, so Play restarts a sounding clip, and with a
  // null clip it leaves the main voice stopped. One-shots are left alone.
  if (voice_) b.Stop(voice_);
  voice_ = 0;
  playing_ = false;
  paused_ = false;
  time_ = 0.f;
  if (!clip) return;
  AudioSystem::Register(this);
  voice_ = AudioSystem::NextVoiceId();
  playing_ = true;
  b.Start(voice_, clip, Params(1.f, false), 0.f);
}

void AudioSource::Stop() {
  auto& b = AudioSystem::backend();
  if (voice_) b.Stop(voice_);
  for (auto& o : oneShots_) b.Stop(o.id);
  oneShots_.clear();
  voice_ = 0;
  playing_ = false;
  paused_ = false;
  time_ = 0.f;
}

void AudioSource::Pause() {
  // With nothing sounding the flag stays clear, so a later Play or one-shot is not held by an
  // earlier Pause.
  if (!playing_ && oneShots_.empty()) return;
  paused_ = true;
  Refresh();
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  Refresh();
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot) {
    Debug::LogWarning("PlayOneShot was called with a null clip");
    return;
  }
  if (!CanPlay("play a one-shot on")) return;
  AudioSystem::Register(this);
  OneShot o{AudioSystem::NextVoiceId(), oneShot, volumeScale, 0.f};
  AudioSystem::backend().Start(o.id, oneShot, Params(volumeScale, true), 0.f);
  oneShots_.push_back(std::move(o));
}

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

void AudioSource::Advance(float dt) {
  // This is the same test as `held` in Params, so the clocks stand still exactly while the voices
  // are marked paused.
  if (paused_ || (AudioListener::pause() && !ignoreListenerPause)) return;
  auto& b = AudioSystem::backend();
  const float step = dt * std::max(0.f, pitch);
  if (playing_ && clip) {
    time_ += step;
    const float len = clip->length();
    if (time_ >= len) {
      if (loop && len > 0.f) {
        // Whole lengths are removed at once, in case a long frame passes several loops: at 5 s in
        // a 2 s clip, 4 s go and 1 s remains.
        time_ -= len * static_cast<float>(static_cast<int>(time_ / len));
      } else {
        b.Stop(voice_);
        voice_ = 0;
        playing_ = false;
        time_ = 0.f;
      }
    }
    if (voice_) b.Update(voice_, Params(1.f, false));
  }
  for (auto& o : oneShots_) o.time += step;
  // std::remove_if tests each element once, so an ended one-shot gets a single Stop before it is
  // erased.
  auto ended = [&](const OneShot& o) {
    if (o.time < o.clip->length()) return false;
    b.Stop(o.id);
    return true;
  };
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), ended), oneShots_.end());
  for (auto& o : oneShots_) b.Update(o.id, Params(o.scale, true));
}

void AudioSource::Refresh() {
  auto& b = AudioSystem::backend();
  if (voice_) b.Update(voice_, Params(1.f, false));
  for (auto& o : oneShots_) b.Update(o.id, Params(o.scale, true));
}

void AudioSource::OnEnable() {
  AudioSystem::Register(this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  Stop();
  AudioSystem::Unregister(this);
}

}  // namespace engine
