#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

// The game's one-shot sound effects through one audio source, honouring the player's sound
// switch (the preference "Sound" must be 1).
class SFXMenager : public engine::Component {
 public:
  static inline engine::Ref<SFXMenager> instance;

  static constexpr int kClipCount = 12;
  std::vector<engine::AudioClipPtr> SoundList;  // by position, see the Play operations
  engine::Ref<engine::AudioSource> SFXSource;

  void Awake() override;

  void PlayTapSound() { Play(0); }
  void PlayUnlockCarSound() { Play(1); }
  void PlaySuccessSound() { Play(2); }
  void PlaySpecialOfferSound() { Play(3); }
  void PlayRocksBreakOnChestSound() { Play(4); }
  void PlayOpenChestSound() { Play(5); }
  void PlayCoinOnClickSound() { Play(6); }
  void PlayChainSound() { Play(7); }
  void PlayEngineSound() { Play(8); }
  void PlayKeyCollectSound() { Play(9); }
  void PlayCrashSound() { Play(10); }
  void PlayWoodsDestroySound() { Play(11); }

 private:
  void Play(int index);
};
