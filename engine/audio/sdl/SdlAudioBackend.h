#pragma once
#include <atomic>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/sdl/VoiceMixer.h"

namespace engine {

// Plays sounds on the machine's speakers through an SDL2 audio device, mixing them itself (so pitch
// works). Create() falls back to the silent backend when there is no audio device.
class SdlAudioBackend : public AudioBackend {
 public:
  static std::shared_ptr<AudioBackend> Create(int rate = 44100);
  ~SdlAudioBackend() override;

  const char* name() const override { return "sdl"; }
  void Start(VoiceId id, const AudioClipPtr& clip, const VoiceParams& p, float offsetSeconds) override;
  void Update(VoiceId id, const VoiceParams& p) override;
  void Stop(VoiceId id) override;
  void StopAll() override;
  uint64_t framesPlayed() const override { return frames_.load(); }

 private:
  SdlAudioBackend(uint32_t device, int rate, int channels);
  static void Callback(void* self, unsigned char* stream, int len);
  uint32_t device_;
  VoiceMixer mixer_;
  std::atomic<uint64_t> frames_{0};
};

}  // namespace engine
