/*
 * Holds the current backend, the registered sources and the voice counter in one function-local
 * state. The first registration or backend change installs the frame and reset hooks; from then on
 * each frame passes unscaled time to Update, which advances the sources.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
struct State {
  std::shared_ptr<AudioBackend> backend = std::make_shared<SilentAudioBackend>();
  std::vector<AudioSource*> sources;
  // Counting starts at 1 because a source uses voice 0 to mean that it has none.
  uint64_t nextVoice = 1;
  bool hooked = false;
};
State& S() {
  static State s;
  return s;
}

void EnsureHooks() {
  auto& s = S();
  if (s.hooked) return;
  s.hooked = true;
  Engine::AddHook(
      LoopPhase::LateFrame, [] { AudioSystem::Update(Time::unscaledDeltaTime); }, 50);
  Engine::onReset.Add(&S(), [] {
    // The list is emptied before the listener is restored, since SetVolume and SetPause both
    // refresh every source still registered.
    S().backend->StopAll();
    S().sources.clear();
    AudioListener::SetVolume(1.f);
    AudioListener::SetPause(false);
  });
}
}  // namespace

void AudioSystem::SetBackend(std::shared_ptr<AudioBackend> backend) {
  auto& s = S();
  // The old backend is silenced before it is replaced, as it may be shared and outlive the swap.
  s.backend->StopAll();
  s.backend = backend ? std::move(backend) : std::make_shared<SilentAudioBackend>();
  EnsureHooks();
}

AudioBackend& AudioSystem::backend() { return *S().backend; }

std::shared_ptr<RecordingAudioBackend> AudioSystem::UseRecording() {
  auto r = std::make_shared<RecordingAudioBackend>();
  SetBackend(r);
  return r;
}

void AudioSystem::Register(AudioSource* src) {
  EnsureHooks();
  auto& v = S().sources;
  if (std::find(v.begin(), v.end(), src) == v.end()) v.push_back(src);
}

void AudioSystem::Unregister(AudioSource* src) {
  auto& v = S().sources;
  v.erase(std::remove(v.begin(), v.end(), src), v.end());
}

uint64_t AudioSystem::NextVoiceId() { return S().nextVoice++; }

void AudioSystem::Update(float realSeconds) {
  // Advancing works from a copy, so changes to the list cannot upset the iteration, and entries
  // that resolve to null are skipped.
  std::vector<Ref<AudioSource>> snapshot(S().sources.begin(), S().sources.end());
  for (auto& r : snapshot)
    if (AudioSource* src = r.get()) src->Advance(realSeconds);
}

void AudioSystem::Refresh() {
  for (AudioSource* src : S().sources) src->Refresh();
}

int AudioSystem::playingVoices() {
  int n = 0;
  for (AudioSource* src : S().sources) n += (src->playing_ && !src->paused_ ? 1 : 0) + src->oneShotCount();
  return n;
}

}  // namespace engine
