#pragma once

namespace engine {

// The one listener of the game: a master volume and a pause for every source.
class AudioListener {
 public:
  static void SetVolume(float v);  // clamped to [0, 1]
  static float volume();
  // Paused sources hold their place; sources with ignoreListenerPause keep playing.
  static void SetPause(bool paused);
  static bool pause();
};

}  // namespace engine
