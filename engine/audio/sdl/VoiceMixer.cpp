/*
 * Mixes voices into interleaved float output, resampling each by stepping a fractional position
 * through its clip. Control calls edit a map of voices by id, and Mix reads and advances the same
 * map, so both sides take one mutex. A voice that reaches its end is erased during mixing; a later
 * Update or Stop for its id does nothing.
 */
#include "engine/audio/sdl/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

VoiceMixer::VoiceMixer(int outputRate, int outputChannels)
    : rate_(std::max(1, outputRate)), channels_(std::max(1, outputChannels)) {}

void VoiceMixer::Start(uint64_t id, const AudioClipPtr& clip, const VoiceParams& p, float offsetSeconds) {
  if (!clip) return;
  clip->samples();  // render on the game thread, not in the audio callback
  Voice v;
  v.clip = clip;
  v.pos = static_cast<double>(std::max(0.f, offsetSeconds)) * clip->frequency();
  v.volume = p.volume;
  v.pitch = p.pitch;
  v.loop = p.loop;
  v.paused = p.paused;
  std::lock_guard<std::mutex> lock(mu_);
  // Reusing an id replaces the voice that had it.
  voices_[id] = std::move(v);
}

void VoiceMixer::Update(uint64_t id, const VoiceParams& p) {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  it->second.volume = p.volume;
  it->second.pitch = p.pitch;
  it->second.loop = p.loop;
  it->second.paused = p.paused;
}

void VoiceMixer::Stop(uint64_t id) {
  std::lock_guard<std::mutex> lock(mu_);
  voices_.erase(id);
}

void VoiceMixer::StopAll() {
  std::lock_guard<std::mutex> lock(mu_);
  voices_.clear();
}

int VoiceMixer::voices() const {
  std::lock_guard<std::mutex> lock(mu_);
  return static_cast<int>(voices_.size());
}

void VoiceMixer::Mix(float* out, int frames) {
  // Voices are added onto the output, so it must start from silence.
  std::fill(out, out + static_cast<size_t>(frames) * channels_, 0.f);
  std::lock_guard<std::mutex> lock(mu_);
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    const auto& s = v.clip->samples();
    const int ch = v.clip->channels();
    const int64_t n = static_cast<int64_t>(s.size()) / ch;
    bool ended = n == 0;
    if (!v.paused && !ended) {
      // Source frames per output frame: a 22050 Hz clip on 44100 Hz output at pitch 1 moves 0.5,
      // and at pitch 2 moves 1.
      const double step = static_cast<double>(v.clip->frequency()) / rate_ * v.pitch;
      for (int f = 0; f < frames; ++f) {
        if (v.pos >= static_cast<double>(n)) {
          if (!v.loop) {
            ended = true;
            break;
          }
          // fmod keeps the overshoot, so the loop stays in time even when one step passes the end
          // by more than a clip length.
          v.pos = std::fmod(v.pos, static_cast<double>(n));
        }
        const int64_t i0 = static_cast<int64_t>(v.pos);
        // The last frame blends towards the first when looping, which hides the seam; otherwise it
        // blends with itself.
        const int64_t i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
        const float frac = static_cast<float>(v.pos - static_cast<double>(i0));
        for (int c = 0; c < channels_; ++c) {
          // Extra output channels repeat the clip's last one, so mono plays on both sides.
          const int sc = std::min(c, ch - 1);
          const float a = s[static_cast<size_t>(i0 * ch + sc)], b = s[static_cast<size_t>(i1 * ch + sc)];
          out[static_cast<size_t>(f) * channels_ + c] += (a + (b - a) * frac) * v.volume;
        }
        v.pos += step;
      }
    }
    it = ended ? voices_.erase(it) : std::next(it);
  }
  // Limiting comes after all voices are summed: two at 0.8 reach 1.6 and are cut to 1.
  for (int i = 0; i < frames * channels_; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace engine
