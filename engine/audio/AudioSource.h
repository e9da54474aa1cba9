#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays clips on an object. The main clip plays with Play/Stop/Pause; PlayOneShot layers extra
// sounds that overlap each other and the main clip, and a new one never cuts an earlier one.
// Sound runs in real time (the time scale does not slow it); `pitch` speeds it up.
class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1.f;
  float pitch = 1.f;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  bool ignoreListenerPause = false;

  void Play();
  void Stop();  // the main clip and every one-shot
  void Pause();
  void UnPause();
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.f);

  // True while the main clip or a one-shot plays (not while paused).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  float time() const { return time_; }  // seconds into the main clip
  int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  struct OneShot {
    uint64_t id;
    AudioClipPtr clip;
    float scale;
    float time;
  };
  VoiceParams Params(float scale, bool oneShot) const;
  void Advance(float dt);
  void Refresh();
  bool CanPlay(const char* what) const;

  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0.f;
  uint64_t voice_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
