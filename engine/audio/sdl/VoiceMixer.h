#pragma once
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Mixes playing clips into an interleaved float buffer: each voice resampled to the output rate
// (times its pitch) by linear interpolation, scaled by its volume, summed and clamped. Thread-safe:
// the game thread starts and updates voices while the audio thread mixes.
class VoiceMixer {
 public:
  explicit VoiceMixer(int outputRate = 44100, int outputChannels = 2);
  void Start(uint64_t id, const AudioClipPtr& clip, const VoiceParams& p, float offsetSeconds);
  void Update(uint64_t id, const VoiceParams& p);
  void Stop(uint64_t id);
  void StopAll();
  void Mix(float* out, int frames);
  int voices() const;

 private:
  struct Voice {
    AudioClipPtr clip;
    double pos = 0;  // in clip frames
    float volume = 1.f, pitch = 1.f;
    bool loop = false, paused = false;
  };
  int rate_, channels_;
  mutable std::mutex mu_;
  std::unordered_map<uint64_t, Voice> voices_;
};

}  // namespace engine
