/*
 * Feeds an SDL audio device from the voice mixer. Create opens the device and starts it, after
 * which SDL calls Callback from its own thread to pull mixed frames. Game calls go straight to the
 * mixer, whose lock keeps them apart from that thread.
 */
#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Debug.h"

namespace engine {

std::shared_ptr<AudioBackend> SdlAudioBackend::Create(int rate) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::LogWarning(std::string("No audio: ") + SDL_GetError());
    return std::make_shared<SilentAudioBackend>();
  }
  SDL_AudioSpec want{}, have{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioBackend::Callback;
  // The backend object must exist before the device calls back, so open paused and wire it after.
  auto* raw = new SdlAudioBackend(0, rate, 2);
  want.userdata = raw;
  // Allowing no changes makes SDL convert for the hardware, so the rate and stereo float layout
  // given to the mixer hold.
  const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev == 0) {
    Debug::LogWarning(std::string("No audio device: ") + SDL_GetError());
    delete raw;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_shared<SilentAudioBackend>();
  }
  raw->device_ = dev;
  // SDL opens devices paused; callbacks begin here, once the object is complete.
  SDL_PauseAudioDevice(dev, 0);
  return std::shared_ptr<AudioBackend>(raw);
}

SdlAudioBackend::SdlAudioBackend(uint32_t device, int rate, int channels) : device_(device), mixer_(rate, channels) {}

SdlAudioBackend::~SdlAudioBackend() {
  // Closing the device ends the callbacks before mixer_ is destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Callback(void* self, unsigned char* stream, int len) {
  auto* me = static_cast<SdlAudioBackend*>(self);
  // A stereo float frame takes 8 bytes, so 8192 bytes are 1024 frames.
  const int frames = len / static_cast<int>(sizeof(float) * 2);
  me->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
  me->frames_ += static_cast<uint64_t>(frames);
}

void SdlAudioBackend::Start(VoiceId id, const AudioClipPtr& clip, const VoiceParams& p, float offsetSeconds) {
  mixer_.Start(id, clip, p, offsetSeconds);
}
void SdlAudioBackend::Update(VoiceId id, const VoiceParams& p) { mixer_.Update(id, p); }
void SdlAudioBackend::Stop(VoiceId id) { mixer_.Stop(id); }
void SdlAudioBackend::StopAll() { mixer_.StopAll(); }

}  // namespace engine
