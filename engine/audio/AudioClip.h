#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// A sound: mono or interleaved float samples in [-1, 1] at a sample rate, either given or made on
// first use by a generator (a function of time in seconds). Clips are shared and immutable once
// rendered, so a playback thread may read them.
class AudioClip {
 public:
  using Generator = std::function<float(double seconds)>;

  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int frequency = 22050,
                                                int channels = 1);
  static std::shared_ptr<AudioClip> FromGenerator(std::string name, float lengthSeconds, Generator gen,
                                                  int frequency = 22050);

  const std::string& name() const { return name_; }
  float length() const;  // seconds
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  int sampleFrames() const;  // samples per channel
  // The samples, rendering the generator the first time.
  const std::vector<float>& samples() const;

 private:
  AudioClip() = default;
  std::string name_;
  int frequency_ = 22050;
  int channels_ = 1;
  float genLength_ = 0.f;
  Generator gen_;
  mutable std::once_flag rendered_;
  mutable std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
