#pragma once
#include <string>

#include "engine/audio/AudioClip.h"

// The horns of the garage: horn i is the sound clip named "Horn_" + i in the sound manager's list.
// Until such a clip is there, a made-up two-tone horn of a pitch per index stands in. Plays
// through the sound manager's source and honours the player's sound switch.
class HornSounds {
 public:
  static std::string ClipName(int index) { return "Horn_" + std::to_string(index); }
  // The clip of horn i (the sound manager's own when it has one by that name).
  static engine::AudioClipPtr Clip(int index);
  // Plays horn i; false when nothing was played (sound off, no sound manager, index < 0).
  static bool Play(int index);
};
