/*
 * Finds and plays the horn sound for an index. Play checks the sound switch and the audio source,
 * then asks Clip, which prefers a clip of the right name in the sound manager's list and otherwise
 * has one generated and cached per index.
 */
#include "game/economy/HornSounds.h"

#include <cmath>
#include <map>

#include "engine/prefs/PlayerPrefs.h"
#include "game/core/PrefKeys.h"
#include "game/services/SFXMenager.h"

using namespace engine;

namespace {

AudioClipPtr StandIn(int index) {
  static std::map<int, AudioClipPtr> clips;
  AudioClipPtr& c = clips[index];
  if (c) return c;
  // Two detuned square-ish tones, a little lower for every horn, with a short fade at both ends.
  const double base = 420.0 - 35.0 * (index % 6);
  // Horn 1 gets tones of 385 and 577.5 Hz and lasts 0.5 s. The remainders make the generated
  // sounds repeat every six indices, so horn 6 sounds like horn 0.
  const double second = base * (index % 2 == 0 ? 1.26 : 1.5);
  const float length = 0.45f + 0.05f * static_cast<float>(index % 3);
  c = AudioClip::FromGenerator(HornSounds::ClipName(index), length, [base, second, length](double t) {
    const double env = std::min({1.0, t / 0.02, (length - t) / 0.06});
    auto tone = [t](double f) { return std::tanh(3.0 * std::sin(2.0 * 3.14159265358979 * f * t)); };
    return static_cast<float>(0.22 * env * (tone(base) + 0.7 * tone(second)));
  });
  return c;
}

}  // namespace

AudioClipPtr HornSounds::Clip(int index) {
  if (index < 0) return nullptr;
  const std::string name = ClipName(index);
  if (SFXMenager* sfx = SFXMenager::instance.get())
    for (const AudioClipPtr& clip : sfx->SoundList)
      if (clip && clip->name() == name) return clip;
  return StandIn(index);
}

bool HornSounds::Play(int index) {
  if (index < 0 || PrefKeys::Sound.Get() != 1) return false;
  SFXMenager* sfx = SFXMenager::instance.get();
  if (!sfx || !sfx->SFXSource) return false;
  AudioClipPtr clip = Clip(index);
  if (!clip) return false;
  sfx->SFXSource->PlayOneShot(clip);
  return true;
}
