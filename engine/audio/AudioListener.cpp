/*
 * Keeps the master volume and pause in two file-level variables; each setter stores its value
 * before AudioSystem::Refresh, because sources read it back when rebuilding their parameters.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {
float g_volume = 1.f;
bool g_pause = false;
}  // namespace

void AudioListener::SetVolume(float v) {
  g_volume = std::clamp(v, 0.f, 1.f);
  AudioSystem::Refresh();
}
float AudioListener::volume() { return g_volume; }
void AudioListener::SetPause(bool paused) {
  g_pause = paused;
  AudioSystem::Refresh();
}
bool AudioListener::pause() { return g_pause; }

}  // namespace engine
