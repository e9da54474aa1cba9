#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Remembers every sound started, for tests and the console.
class RecordingAudioBackend : public AudioBackend {
 public:
  struct Record {
    std::string clip;
    std::string source;
    float volume = 1.f;         // the source's volume × one-shot scale
    float audibleVolume = 1.f;  // after mute and the listener
    float pitch = 1.f;
    bool oneShot = false;
    bool loop = false;
    double time = 0.0;  // Time::unscaledTime when it started
    int64_t frame = 0;
  };

  const char* name() const override { return "recording"; }
  void Start(VoiceId id, const AudioClipPtr& clip, const VoiceParams& p, float offsetSeconds) override;
  void Stop(VoiceId id) override;

  const std::vector<Record>& plays() const { return plays_; }
  int stops() const { return stops_; }
  // Plays of one clip by name.
  int CountOf(const std::string& clip) const;
  void Clear() {
    plays_.clear();
    stops_ = 0;
  }

 private:
  std::vector<Record> plays_;
  int stops_ = 0;
};

}  // namespace engine
