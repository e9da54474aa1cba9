#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/sdl/VoiceMixer.h"

using namespace engine;

namespace {
AudioClipPtr Ramp(const char* name, int frames, int rate) {
  std::vector<float> s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i)
    s[static_cast<size_t>(i)] = 0.5f * static_cast<float>(i) / static_cast<float>(frames);
  return AudioClip::FromSamples(name, std::move(s), rate, 1);
}
VoiceParams P(float volume = 1.f, float pitch = 1.f, bool loop = false) {
  VoiceParams p;
  p.volume = volume;
  p.pitch = pitch;
  p.loop = loop;
  return p;
}
}  // namespace

TEST(VoiceMixerTest, ResamplesMixesAndEndsVoices) {
  VoiceMixer m(200, 2);
  auto clip = Ramp("ramp", 100, 100);  // one second at half the output rate
  m.Start(1, clip, P(1.f), 0.f);
  m.Start(2, clip, P(0.5f, 2.f), 0.f);  // twice as fast: half a second
  std::vector<float> out(200 * 2);
  m.Mix(out.data(), 101);
  // Frame 50 of the output: voice 1 at clip frame 25, voice 2 at clip frame 50.
  EXPECT_NEAR(out[100], 0.125f + 0.5f * 0.25f, 1e-5f);
  EXPECT_EQ(out[100], out[101]);  // mono goes to both channels
  EXPECT_EQ(m.voices(), 1);       // the fast voice has ended
  m.Mix(out.data(), 200);
  EXPECT_EQ(m.voices(), 0);
}

TEST(VoiceMixerTest, LoopsPausesAndClamps) {
  VoiceMixer m(100, 1);
  auto loud = AudioClip::FromSamples("loud", std::vector<float>(10, 0.9f), 100, 1);
  VoiceParams p = P(1.f, 1.f, true);
  m.Start(1, loud, p, 0.f);
  m.Start(2, loud, p, 0.f);
  std::vector<float> out(50);
  m.Mix(out.data(), 50);
  EXPECT_EQ(m.voices(), 2);
  EXPECT_FLOAT_EQ(out[49], 1.f);  // 1.8 clamped
  p.paused = true;
  m.Update(1, p);
  m.Update(2, p);
  m.Mix(out.data(), 50);
  EXPECT_FLOAT_EQ(out[10], 0.f);
  m.StopAll();
  EXPECT_EQ(m.voices(), 0);
}
