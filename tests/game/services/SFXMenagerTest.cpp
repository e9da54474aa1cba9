/*
 * Checks which clip each play method sends to the audio backend, and when it sends none. Make
 * builds an SFXMenager with numbered silent clips, PlayAll calls its twelve play methods, and
 * Played reads the names back from a recording backend that stands in for real output. The "Sound"
 * preference decides whether anything is played.
 */
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/services/SFXMenager.h"
#include "ServicesFixture.h"

using namespace engine;

namespace {
class SFXMenagerTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    // Set after the base SetUp, which resets the engine. The shared pointer keeps the recording
    // readable for the test.
    audio = AudioSystem::UseRecording();
  }
  void TearDown() override {
    // The engine is reset first, so the sources are gone before their backend is taken away.
    ServicesFixture::TearDown();
    AudioSystem::SetBackend(nullptr);
  }
  SFXMenager* Make(int clips) {
    auto* go = GameObject::Create("SFXMenager");
    auto* sfx = go->AddComponent<SFXMenager>();
    for (int i = 0; i < clips; ++i)
      sfx->SoundList.push_back(AudioClip::FromSamples("clip" + std::to_string(i), std::vector<float>(22050, 0.f)));
    sfx->SFXSource = go->AddComponent<AudioSource>();
    return sfx;
  }
  // Returns every play recorded since SetUp; reading does not clear the list. It also fails the
  // test if a clip was not played as a one-shot.
  std::vector<std::string> Played() {
    std::vector<std::string> out;
    for (auto& r : audio->plays()) {
      EXPECT_TRUE(r.oneShot);
      out.push_back(r.clip);
    }
    return out;
  }
  // The order is that of SoundList: the first call plays clip 0, the last clip 11. Reordering
  // these calls breaks the expected lists in the tests.
  void PlayAll(SFXMenager* s) {
    s->PlayTapSound();
    s->PlayUnlockCarSound();
    s->PlaySuccessSound();
    s->PlaySpecialOfferSound();
    s->PlayRocksBreakOnChestSound();
    s->PlayOpenChestSound();
    s->PlayCoinOnClickSound();
    s->PlayChainSound();
    s->PlayEngineSound();
    s->PlayKeyCollectSound();
    s->PlayCrashSound();
    s->PlayWoodsDestroySound();
  }
  std::shared_ptr<RecordingAudioBackend> audio;
};
}  // namespace

TEST_F(SFXMenagerTest, SoundSwitchAndClipPositions) {
  auto* sfx = Make(12);
  PlayAll(sfx);  // "Sound" absent reads as 0
  PlayerPrefs::SetInt("Sound", 0);
  PlayAll(sfx);
  PlayerPrefs::SetInt("Sound", 2);  // only 1 means on
  PlayAll(sfx);
  EXPECT_TRUE(Played().empty());

  PlayerPrefs::SetInt("Sound", 1);
  PlayAll(sfx);
  sfx->PlayTapSound();  // one-shots: a new call adds to the playing ones
  std::vector<std::string> want;
  for (int i = 0; i < 12; ++i) want.push_back("clip" + std::to_string(i));
  want.push_back("clip0");
  EXPECT_EQ(Played(), want);
  EXPECT_EQ(sfx->SFXSource->oneShotCount(), 13);  // one-second clips: all still playing together
}

TEST_F(SFXMenagerTest, ShortListPlaysNothingForMissingClipsAndWarns) {
  PlayerPrefs::SetInt("Sound", 1);
  auto* sfx = Make(3);
  std::vector<std::string> warnings;
  int id = Debug::AddListener([&](LogLevel l, const std::string& m) {
    if (l == LogLevel::Warning) warnings.push_back(m);
  });
  PlayAll(sfx);
  Debug::RemoveListener(id);
  EXPECT_EQ(Played(), (std::vector<std::string>{"clip0", "clip1", "clip2"}));
  // Twelve calls against three clips leave nine without one, and each of those warns once instead
  // of reading past the list.
  EXPECT_EQ(warnings.size(), 9u);

  // The first one to wake stays the shared instance.
  auto* later = Make(12);
  EXPECT_EQ(SFXMenager::instance.get(), sfx);
  EXPECT_NE(later, sfx);
}
