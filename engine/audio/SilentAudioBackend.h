#pragma once
#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing: the default, and what headless runs use.
class SilentAudioBackend : public AudioBackend {
 public:
  const char* name() const override { return "silent"; }
  void Start(VoiceId, const AudioClipPtr&, const VoiceParams&, float) override {}
  void Stop(VoiceId) override {}
};

}  // namespace engine
