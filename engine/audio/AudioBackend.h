#pragma once
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// What one playing sound is doing now. `volume` already includes the source's mute and the
// listener's volume and pause; `sourceVolume` is the source's own volume × one-shot scale.
struct VoiceParams {
  float volume = 1.f;
  float sourceVolume = 1.f;
  float pitch = 1.f;
  bool loop = false;
  bool oneShot = false;
  bool paused = false;
  std::string source;  // the playing object's name
};

// Where sounds go. The engine keeps the timing (what is playing and where); a backend only renders.
class AudioBackend {
 public:
  using VoiceId = uint64_t;
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Starts `clip` at `offsetSeconds` into it.
  virtual void Start(VoiceId id, const AudioClipPtr& clip, const VoiceParams& p, float offsetSeconds) = 0;
  virtual void Update(VoiceId id, const VoiceParams& p) {}
  virtual void Stop(VoiceId id) = 0;
  virtual void StopAll() {}
  // Output frames the device has taken so far (0 for backends without a device). Lets a test line
  // up a recording of the output with what the game did.
  virtual uint64_t framesPlayed() const { return 0; }
};

}  // namespace engine
