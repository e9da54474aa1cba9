#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioSource;
class RecordingAudioBackend;

// Keeps the audio backend and advances every playing sound once per frame (LateFrame, real time),
// ending one-shots and non-looping clips at their ends. Engine::Reset stops every sound and sets the
// listener back to full volume, unpaused.
class AudioSystem {
 public:
  // Null goes back to the silent backend.
  static void SetBackend(std::shared_ptr<AudioBackend> backend);
  static AudioBackend& backend();
  // Installs a fresh recording backend and returns it (tests, the console).
  static std::shared_ptr<RecordingAudioBackend> UseRecording();

  // Advances every source by `realSeconds` (the frame loop calls this).
  static void Update(float realSeconds);
  // Re-sends every voice's parameters (after a listener change).
  static void Refresh();
  static int playingVoices();

 private:
  friend class AudioSource;
  static void Register(AudioSource* s);
  static void Unregister(AudioSource* s);
  static uint64_t NextVoiceId();
};

}  // namespace engine
