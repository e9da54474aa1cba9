/*
 * Holds a sound as samples, either given at creation or rendered from a generator function on
 * first use.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int frequency,
                                                  int channels) {
  std::shared_ptr<AudioClip> c(new AudioClip());
  c->name_ = std::move(name);
  c->frequency_ = std::max(1, frequency);
  c->channels_ = std::max(1, channels);
  c->samples_ = std::move(samples);
  // Uses up the once-flag, so samples() skips the generator pass, which would resize the given
  // data.
  std::call_once(c->rendered_, [] {});
  return c;
}

std::shared_ptr<AudioClip> AudioClip::FromGenerator(std::string name, float lengthSeconds, Generator gen,
                                                    int frequency) {
  std::shared_ptr<AudioClip> c(new AudioClip());
  c->name_ = std::move(name);
  c->frequency_ = std::max(1, frequency);
  c->genLength_ = std::max(0.f, lengthSeconds);
  c->gen_ = std::move(gen);
  return c;
}

// Renders on the first call; other threads calling meanwhile wait for the result.
const std::vector<float>& AudioClip::samples() const {
  std::call_once(rendered_, [this] {
    const int n = static_cast<int>(std::lround(static_cast<double>(genLength_) * frequency_));
    samples_.resize(static_cast<size_t>(std::max(0, n)));
    for (int i = 0; i < n; ++i) {
      float v = gen_ ? gen_(static_cast<double>(i) / frequency_) : 0.f;
      // Must come before the clamp, which lets NaN through.
      if (!std::isfinite(v)) v = 0.f;
      samples_[static_cast<size_t>(i)] = std::clamp(v, -1.f, 1.f);
    }
  });
  return samples_;
}

// For a generator the count comes from its length, without rendering: 0.5 s at 44100 gives 22050.
// Otherwise it divides by channels: 6 stereo samples are 3 frames.
int AudioClip::sampleFrames() const {
  if (gen_) return static_cast<int>(std::lround(static_cast<double>(genLength_) * frequency_));
  return static_cast<int>(samples_.size()) / channels_;
}

float AudioClip::length() const { return static_cast<float>(sampleFrames()) / static_cast<float>(frequency_); }

}  // namespace engine
