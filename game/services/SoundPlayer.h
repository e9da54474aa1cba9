#pragma once
#include <string>

// What the sound effects need of an audio source: play a clip as a one-shot that overlaps the
// ones still playing. (Stands in until the scene's audio source is wired.)
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  virtual void PlayOneShot(const std::string& clip) = 0;
};
