/*
 * Checks how PlayerUpgradedBoost grows and shrinks the flame particle systems of an engine
 * upgrade. The fixture hangs two flames under one object and activates it last, so the component
 * starts with a filled flameFXS list. The tests then switch the flames on and off, let time pass
 * with Seconds or Frames, and read back the local scales, the play state and isGrowing().
 */
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/match/cars/PlayerUpgradedBoost.h"
#include "tests/game/camera/CameraFixture.h"

using namespace engine;

namespace {

class PlayerUpgradedBoostTest : public CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    GameObject* visual = GameObject::Create("engineUpgradeObjects[3]");
    // Stays inactive until both flames are listed, so activation finds the list complete.
    visual->SetActive(false);
    boost = visual->AddComponent<PlayerUpgradedBoost>();
    for (int i = 0; i < 2; ++i) {
      GameObject* f = GameObject::Create("flame", visual->transform());
      f->transform()->SetLocalScale({0.5f, 0.5f, 1.5f});
      auto* ps = f->AddComponent<ParticleSystem>();
      // With play on awake off, a later isPlaying() can only come from the boost component.
      ps->playOnAwake = false;
      boost->flameFXS.emplace_back(ps);
    }
    visual->SetActive(true);
  }
  Vector3 Scale(int i) const { return boost->flameFXS[static_cast<size_t>(i)]->transform()->localScale(); }
  PlayerUpgradedBoost* boost;
};

TEST_F(PlayerUpgradedBoostTest, AskedEveryFrameTheFlamesGrowOnceAndFinish) {
  ExpectNear(boost->defFlameScale, {0.5f, 0.5f, 1.5f});
  boost->EnableFlamesOnEngines();  // already full: nothing starts
  EXPECT_FALSE(Tween::IsTweening(boost->flameFXS[0]->transform()));

  boost->DisableFlamesOnEngines();
  EXPECT_TRUE(boost->flameFXS[0]->isPlaying());  // each flame plays once more
  Seconds(1.1);
  ExpectNear(Scale(0), {});
  ExpectNear(Scale(1), {});

  // Held touch: asked every frame; the growth is not restarted and ends on time.
  for (int i = 0; i < 62; ++i) {
    // If every call restarted the growth, the scale would stay near zero and the checks after the
    // loop would fail.
    boost->EnableFlamesOnEngines();
    Frames(1);
  }
  ExpectNear(Scale(0), boost->defFlameScale);
  ExpectNear(Scale(1), boost->defFlameScale);

  // Asked once, then no more: the flames still finish growing.
  boost->DisableFlamesOnEngines();
  Seconds(1.1);
  boost->EnableFlamesOnEngines();
  Frames(10);
  Seconds(1.0);
  ExpectNear(Scale(0), boost->defFlameScale);
}

TEST_F(PlayerUpgradedBoostTest, StoppingWhileGrowingShrinksAndStoppingTwiceDoesNothing) {
  boost->DisableFlamesOnEngines();
  Seconds(1.1);
  // Stopped by hand, so only a new play by the next call could make isPlaying() true again.
  boost->flameFXS[0]->Stop(true);
  boost->DisableFlamesOnEngines();  // already gone: no new play
  EXPECT_FALSE(boost->flameFXS[0]->isPlaying());

  boost->EnableFlamesOnEngines();
  Seconds(0.5);
  EXPECT_TRUE(boost->isGrowing());
  boost->DisableFlamesOnEngines();  // released mid-growth: the flames go away
  EXPECT_FALSE(boost->isGrowing());
  Seconds(1.1);
  ExpectNear(Scale(0), {});
}

TEST_F(PlayerUpgradedBoostTest, SparklesPlayAndTheirAbsenceIsLogged) {
  boost->PlaySparkles();
  // The empty sparkle list gives one warning; the count must still be 1 after the second call,
  // which has a sparkle to play.
  ASSERT_EQ(warnings.size(), 1u);
  auto* s = GameObject::Create("sparkle")->AddComponent<ParticleSystem>();
  s->playOnAwake = false;
  boost->sparkleFXS.emplace_back(s);
  boost->PlaySparkles();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(PlayerUpgradedBoostTest, WithoutFlamesNothingHappens) {
  boost->flameFXS.clear();
  boost->EnableFlamesOnEngines();
  boost->DisableFlamesOnEngines();
  Frames(5);
  EXPECT_FALSE(boost->isGrowing());
}

}  // namespace
