#include "engine/render/TextMesh.h"
#include "game/match/cars/BonusTapController.h"
#include "tests/game/camera/CameraFixture.h"

using namespace engine;

namespace {

class BonusTapControllerTest : public CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    car = GameObject::Create("car");
    meter = GameObject::Create("playerBonusController", car->transform());
    meter->SetActive(false);
    bonus = meter->AddComponent<BonusTapController>();
    bonus->cursor = GameObject::Create("cursor", meter->transform());
    bonus->tapTapAnimObj = GameObject::Create("tapTapAnimObj", meter->transform());
    bonus->text = GameObject::Create("text", car->transform());  // outside the meter: it stays shown
    bonus->text->SetActive(false);
    label = bonus->text->AddComponent<TextMesh>();
    bonus->maxBonusEvent.Add([this] { events.push_back("max"); });
    bonus->mediumBonusEvent.Add([this] { events.push_back("medium"); });
    bonus->lowBonusEvent.Add([this] { events.push_back("low"); });
  }
  // Shows the meter and plays the window at 60 real frames a second, tapping on the first `taps`
  // frames. Returns the number of frames until the meter hid itself.
  int Play(int taps) {
    meter->SetActive(true);
    int frames = 0;
    while (meter->activeSelf() && frames < 2000) {
      if (frames < taps) {
        Input::SimulatePress(10, 10);
        Input::SimulateRelease();
      }
      Frames(1);
      ++frames;
      if (meter->activeSelf()) {
        EXPECT_FLOAT_EQ(Time::timeScale, 0.2f);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.004f);
      }
    }
    return frames;
  }

  GameObject *car, *meter;
  BonusTapController* bonus;
  TextMesh* label;
  std::vector<std::string> events;
};

TEST_F(BonusTapControllerTest, WithoutTapsTheNeedleEndsAt347AndAHalfForNotBad) {
  const double scaledBefore = Time::time;
  const int frames = Play(0);
  // 2.5 real seconds although the game ran at a fifth of its speed.
  EXPECT_NEAR(frames, 151, 1);
  EXPECT_NEAR(Time::time - scaledBefore, 2.5 * 0.2, 0.05);
  EXPECT_NEAR(bonus->NeedleAngle(), 347.5f, 0.05f);
  EXPECT_EQ(events, std::vector<std::string>{"low"});
  EXPECT_EQ(bonus->lastVerdict, "NOT BAD!");
  EXPECT_EQ(label->text, "NOT BAD!");
  EXPECT_TRUE(bonus->text->activeSelf());
  EXPECT_FALSE(bonus->tapTapAnimObj->activeSelf());
  // The meter closes: normal time and physics step, and the car's bonus timer was asked for.
  EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
  EXPECT_FALSE(bonus->isTimerEnable);
  EXPECT_FALSE(meter->activeSelf());
}

TEST_F(BonusTapControllerTest, TapsTurnTheNeedleBackAndSetTheVerdict) {
  struct Case {
    int taps;
    float angle;
    const char* verdict;
    const char* event;
  };
  const Case cases[] = {
      {88, 259.5f, "FANTASTIC!", "max"},
      {70, 277.5f, "NICE!", "medium"},
      {58, 289.5f, "NICE!", "medium"},
      {57, 290.5f, "NOT BAD!", "low"},
  };
  for (const Case& c : cases) {
    events.clear();
    Play(c.taps);
    EXPECT_NEAR(bonus->NeedleAngle(), c.angle, 0.05f) << c.taps << " taps";
    EXPECT_EQ(bonus->lastVerdict, c.verdict) << c.taps << " taps";
    EXPECT_EQ(events, std::vector<std::string>{c.event}) << c.taps << " taps";
  }
}

TEST_F(BonusTapControllerTest, NeedleStaysWithinItsStops) {
  bonus->pushAmountOnTap = 10.f;
  meter->SetActive(true);
  for (int i = 0; i < 30; ++i) {
    Input::SimulatePress(10, 10);
    Input::SimulateRelease();
    Frames(1);
  }
  EXPECT_NEAR(bonus->NeedleAngle(), 243.f + 1.f / 60.f, 0.02f);  // held at the stop, then one frame of fall
  Play(0);
  EXPECT_EQ(bonus->lastVerdict, "FANTASTIC!");

  bonus->fallingSpeed = 100.f;
  Play(0);
  EXPECT_NEAR(bonus->NeedleAngle(), 358.f, 0.01f);
  EXPECT_EQ(bonus->lastVerdict, "NOT BAD!");
}

TEST_F(BonusTapControllerTest, StandardWiringGivesOneThreeQuartersAndAHalf) {
  std::vector<float> boosts;
  bonus->WireBoosts([&](float a) { boosts.push_back(a); });
  Play(88);
  Play(70);
  Play(0);
  EXPECT_EQ(boosts, (std::vector<float>{1.f, 0.75f, 0.5f}));
}

}  // namespace
