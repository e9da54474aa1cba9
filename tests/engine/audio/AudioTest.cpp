/*
 * Checks sound playback without a device. A recording backend takes the place of the output and
 * logs what AudioSource starts and stops, while engine ticks move the playing positions along. The
 * fixture installs the recorder after resetting the engine and removes it afterwards, since both
 * are global. The synth tests at the end need no engine and examine the generated samples
 * directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {
// The tests use only the name and the length of these clips; the tone itself is never looked at.
AudioClipPtr Beep(const char* name, float seconds) {
  return AudioClip::FromGenerator(name, seconds, [](double t) { return static_cast<float>(std::sin(t * 2000.0)); });
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    // The fixture shares ownership of the recorder, so its log can be read directly by the tests.
    rec = AudioSystem::UseRecording();
    go = GameObject::Create("SFXSource");
    src = go->AddComponent<AudioSource>();
  }
  void TearDown() override {
    Engine::Reset();
    AudioSystem::SetBackend(nullptr);
  }
  static void Run(double seconds, double dt = 0.125) {
    for (int i = 0, n = static_cast<int>(seconds / dt + 0.5); i < n; ++i) Engine::Tick(dt);
  }
  std::shared_ptr<RecordingAudioBackend> rec;
  GameObject* go = nullptr;
  AudioSource* src = nullptr;
};
}  // namespace

TEST_F(AudioTest, OneShotsOverlapAndAreRecorded) {
  auto coin = Beep("coin", 0.6f);
  auto tap = Beep("tap", 0.25f);
  src->volume = 0.8f;
  src->PlayOneShot(coin);
  Run(0.125);
  src->PlayOneShot(coin, 0.5f);  // a second coin does not cut the first
  src->PlayOneShot(tap);
  EXPECT_EQ(src->oneShotCount(), 3);
  EXPECT_TRUE(src->isPlaying());
  ASSERT_EQ(rec->plays().size(), 3u);
  EXPECT_EQ(rec->CountOf("coin"), 2);
  EXPECT_EQ(rec->plays()[0].source, "SFXSource");
  EXPECT_FLOAT_EQ(rec->plays()[0].volume, 0.8f);
  // The source's volume and the one passed to the call multiply: 0.8 x 0.5 = 0.4.
  EXPECT_FLOAT_EQ(rec->plays()[1].volume, 0.4f);
  EXPECT_TRUE(rec->plays()[1].oneShot);
  EXPECT_DOUBLE_EQ(rec->plays()[1].time, 0.125);
  Run(0.375);
  // At 0.5 s the tap, started at 0.125 s, has been over since 0.375 s. The coins last until 0.6 s
  // and 0.725 s.
  EXPECT_EQ(src->oneShotCount(), 2);  // the tap ended; both coins still sound
  Run(0.375);
  EXPECT_EQ(src->oneShotCount(), 0);
  EXPECT_FALSE(src->isPlaying());
  // Voices that run out by themselves are reported as stops too, one for each of the three.
  EXPECT_EQ(rec->stops(), 3);
}

TEST_F(AudioTest, MainClipPlaysToItsEndOrLoops) {
  src->clip = Beep("hum", 0.5f);
  src->pitch = 2.f;  // twice as fast: over in 0.25 s
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  Run(0.125);
  // The position is measured in the clip, not in elapsed time: 0.125 s at pitch 2 is 0.25 s.
  EXPECT_NEAR(src->time(), 0.25f, 1e-5f);
  Run(0.125);
  EXPECT_FALSE(src->isPlaying());

  src->loop = true;
  src->pitch = 1.f;
  src->Play();
  Run(1.25);
  EXPECT_TRUE(src->isPlaying());
  // The position wraps at the clip's length: 1.25 s is two rounds of 0.5 s and 0.25 s more.
  EXPECT_NEAR(src->time(), 0.25f, 1e-4f);
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  Run(0.25);
  src->UnPause();
  // The quarter second spent paused did not move the position.
  EXPECT_NEAR(src->time(), 0.25f, 1e-4f);
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  // One for each call of Play; resuming after a pause does not count as a new play.
  EXPECT_EQ(rec->CountOf("hum"), 2);
  EXPECT_TRUE(rec->plays().back().loop);
}

TEST_F(AudioTest, SoundRunsInRealTime) {
  src->clip = Beep("hum", 0.5f);
  src->Play();
  // Stopping game time must not stop the sound.
  Time::timeScale = 0.f;
  Run(0.25);
  EXPECT_NEAR(src->time(), 0.25f, 1e-5f);
}

TEST_F(AudioTest, MuteListenerVolumeAndPause) {
  auto clip = Beep("x", 1.f);
  src->mute = true;
  src->PlayOneShot(clip);
  // Muting leaves the requested volume in the log and zeroes only the audible one. The voice still
  // starts and is counted below.
  EXPECT_FLOAT_EQ(rec->plays().back().volume, 1.f);
  EXPECT_FLOAT_EQ(rec->plays().back().audibleVolume, 0.f);
  src->mute = false;
  AudioListener::SetVolume(0.5f);
  src->PlayOneShot(clip);
  EXPECT_FLOAT_EQ(rec->plays().back().audibleVolume, 0.5f);
  AudioListener::SetPause(true);
  // Twice the clips' length, so both would have ended if the pause let them advance.
  Run(2.0);
  EXPECT_EQ(src->oneShotCount(), 2);  // held, not advanced
  AudioListener::SetPause(false);
  Run(1.0);
  EXPECT_EQ(src->oneShotCount(), 0);
  Engine::Reset();
  // The listener's volume is static and would otherwise carry over into the next test.
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
}

TEST_F(AudioTest, DisabledOrDestroyedSourcesStaySilent) {
  auto clip = Beep("x", 1.f);
  src->clip = clip;
  src->Play();
  src->PlayOneShot(clip);
  src->SetEnabled(false);
  // Disabling silences the main clip and the one-shot together.
  EXPECT_FALSE(src->isPlaying());
  src->PlayOneShot(clip);
  // The one-shot asked for while disabled was dropped and never reached the backend.
  EXPECT_EQ(rec->plays().size(), 2u);
  src->SetEnabled(true);
  src->PlayOneShot(clip);
  // Destroys the source while its one-shot is sounding; the ticks after it must neither touch it
  // nor start anything.
  DestroyImmediate(go);
  Run(0.5);
  EXPECT_EQ(rec->plays().size(), 3u);
}

TEST(AudioSynthTest, TwelveDistinctWellFormedEffects) {
  auto fx = AudioSynth::GameEffects();
  ASSERT_EQ(fx.size(), 12u);
  std::set<std::string> names;
  for (const auto& c : fx) {
    names.insert(c->name());
    EXPECT_GT(c->length(), 0.02f) << c->name();
    EXPECT_LT(c->length(), 2.f) << c->name();
    float peak = 0;
    for (float v : c->samples()) {
      ASSERT_TRUE(std::isfinite(v)) << c->name();
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_LE(peak, 1.f) << c->name();
    EXPECT_GT(peak, 0.3f) << c->name();
    EXPECT_LT(std::fabs(c->samples().back()), 0.01f) << c->name();  // ends without a click
  }
  // The set merges equal names, so twelve entries mean no two effects share one.
  EXPECT_EQ(names.size(), 12u);
  // Compares two separately made clips sample by sample, which rules out unseeded noise.
  EXPECT_EQ(AudioSynth::Coin()->samples(), AudioSynth::Coin()->samples());  // the same every run
}

TEST(AudioSynthTest, EngineLoopIsSeamlessAndPitchFollowsRpm) {
  auto loop = AudioSynth::EngineLoop();
  const auto& s = loop->samples();
  // As many samples as the rate, which is one second of sound.
  ASSERT_EQ(s.size(), static_cast<size_t>(AudioSynth::kRate));
  // The step across the loop point is no bigger than a normal step between neighbours.
  float maxStep = 0;
  for (size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
  // When the loop wraps, the last sample is followed by the first, so a larger jump here would be
  // heard as a click.
  EXPECT_LE(std::fabs(s.front() - s.back()), maxStep);
  // The pitch is the speed divided by 900, kept between 0.5 and 3: 1800 gives 2, 100000 is capped
  // at 3 and a standing engine gets 0.5.
  EXPECT_FLOAT_EQ(AudioSynth::EnginePitch(900.f), 1.f);
  EXPECT_FLOAT_EQ(AudioSynth::EnginePitch(1800.f), 2.f);
  EXPECT_FLOAT_EQ(AudioSynth::EnginePitch(100000.f), 3.f);
  EXPECT_FLOAT_EQ(AudioSynth::EnginePitch(0.f), 0.5f);
}
