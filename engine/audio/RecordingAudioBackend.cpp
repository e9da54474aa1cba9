/*
 * Turns each Start into a stored record and merely counts stops, so the history of plays remains
 * after sounds end.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace engine {

void RecordingAudioBackend::Start(VoiceId, const AudioClipPtr& clip, const VoiceParams& p, float) {
  Record r;
  r.clip = clip ? clip->name() : std::string();
  r.source = p.source;
  // With source volume 0.5 and listener volume 0.5, this records 0.5 and audibleVolume records
  // 0.25.
  r.volume = p.sourceVolume;
  r.audibleVolume = p.volume;
  r.pitch = p.pitch;
  r.oneShot = p.oneShot;
  r.loop = p.loop;
  r.time = Time::unscaledTime;
  r.frame = Time::frameCount;
  plays_.push_back(std::move(r));
}

void RecordingAudioBackend::Stop(VoiceId) { ++stops_; }

int RecordingAudioBackend::CountOf(const std::string& clip) const {
  return static_cast<int>(std::count_if(plays_.begin(), plays_.end(), [&](const Record& r) { return r.clip == clip; }));
}

}  // namespace engine
