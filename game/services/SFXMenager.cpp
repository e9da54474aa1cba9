/*
 * Plays one clip by its fixed position in SoundList, checking the player's switch, the index and
 * the audio source in turn before any sound starts.
 */
#include "game/services/SFXMenager.h"

#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;

void SFXMenager::Awake() {
  if (!instance) instance = this;
}

void SFXMenager::Play(int index) {
  // A missing preference reads as 0, so the effects stay silent until 1 is stored.
  if (PlayerPrefs::GetInt("Sound", 0) != 1) return;
  if (index < 0 || index >= static_cast<int>(SoundList.size()) || !SoundList[static_cast<size_t>(index)]) {
    Debug::LogWarning("SFXMenager: no sound clip at position " + std::to_string(index) + " of SoundList (" +
                      std::to_string(SoundList.size()) + " clips)");
    return;
  }
  AudioSource* source = SFXSource.get();
  if (!source) {
    Debug::LogWarning("SFXMenager: no audio source");
    return;
  }
  source->PlayOneShot(SoundList[static_cast<size_t>(index)]);
}
