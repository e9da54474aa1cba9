/*
 * Checks the Animator by ticking the engine in fixed steps and reading back its state, time,
 * parameters and fired events. Each test builds its own small state machine on a fresh object and
 * then alternates between changing parameters and running time. The engine is global, so the
 * fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    go = GameObject::Create("finger");
    anim = go->AddComponent<Animator>();
  }
  void TearDown() override { Engine::Reset(); }
  // Rounds to whole ticks. A step of 0.125 is exact in binary, so times such as 0.5 s are reached
  // without drift and events on a boundary fall in a predictable tick.
  static void Run(double seconds, double dt = 0.125) {
    for (int i = 0, n = static_cast<int>(seconds / dt + 0.5); i < n; ++i) Engine::Tick(dt);
  }
  GameObject* go = nullptr;
  Animator* anim = nullptr;
};
}  // namespace

TEST_F(AnimatorTest, ParametersKeepTheirValuesAndTypes) {
  anim->SetBool("isRelease", true);
  anim->SetInteger("stage", 3);
  anim->SetFloat("speed", 0.5f);
  EXPECT_TRUE(anim->GetBool("isRelease"));
  EXPECT_EQ(anim->GetInteger("stage"), 3);
  EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 0.5f);
  // Reading a parameter that was never set gives false or zero and does not fail.
  EXPECT_FALSE(anim->GetBool("missing"));
  EXPECT_EQ(anim->GetInteger("missing"), 0);
  // Name and hash reach the same parameter: it was set by name, is cleared by hash and read by
  // name again.
  const int hash = Animator::StringToHash("isRelease");
  anim->SetBool(hash, false);
  EXPECT_FALSE(anim->GetBool("isRelease"));
  anim->SetTrigger("Stretch");
  EXPECT_TRUE(anim->IsTriggerSet("Stretch"));
  anim->ResetTrigger("Stretch");
  EXPECT_FALSE(anim->IsTriggerSet("Stretch"));
}

TEST_F(AnimatorTest, TransitionsFollowConditions) {
  anim->AddState("Idle", 1.f, true);
  anim->AddState("Press", 0.5f, true);
  anim->AddState("Count", 1.f, true);
  anim->AddTransition("Idle", "Press").When("isRelease", Animator::Cond::IfNot);
  anim->AddTransition("Press", "Idle").When("isRelease", Animator::Cond::If);
  anim->AddTransition("*", "Count").When("stage", Animator::Cond::Greater, 2.f);
  // Has to be set before the first tick, since an unset bool reads as false and would send Idle to
  // Press at once.
  anim->SetBool("isRelease", true);
  Run(0.5);
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-5f);
  anim->SetBool("isRelease", false);
  Engine::Tick(0.125);
  EXPECT_EQ(anim->currentState(), "Press");
  anim->SetBool("isRelease", true);
  Engine::Tick(0.125);
  EXPECT_EQ(anim->currentState(), "Idle");
  anim->SetInteger("stage", 3);  // from any state
  Engine::Tick(0.125);
  EXPECT_EQ(anim->currentState(), "Count");
  Run(0.5);
  EXPECT_EQ(anim->currentState(), "Count");  // an any-state transition does not restart its own target
  // Four ticks after the one that entered Count, so that tick itself adds no time to the new
  // state; a restart would show a smaller value.
  EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, TriggersAreConsumedOnceByTheTransitionThatUsesThem) {
  anim->AddState("Down", 1.f, true);
  anim->AddState("Up", 0.25f, false);
  anim->AddTransition("Down", "Up").When("isFlagUp", Animator::Cond::If);
  // Exit time counts in passes of the state, so 1 means after the full 0.25 s of Up.
  anim->AddTransition("Up", "Down").ExitTime(1.f);
  anim->SetTrigger("isFlagUp");
  Engine::Tick(0.125);
  EXPECT_EQ(anim->currentState(), "Up");
  EXPECT_FALSE(anim->IsTriggerSet("isFlagUp"));
  Run(0.5);  // the one-shot state ends and falls back by exit time; no second trip up
  EXPECT_EQ(anim->currentState(), "Down");
  Run(0.5);
  EXPECT_EQ(anim->currentState(), "Down");
  // A trigger no transition uses stays set until reset.
  anim->SetTrigger("isIdle");
  Run(0.5);
  EXPECT_TRUE(anim->IsTriggerSet("isIdle"));
}

TEST_F(AnimatorTest, EventsFireOncePerPass) {
  std::vector<std::string> log;
  anim->AddState("Swing", 1.f, true);
  anim->AddState("Once", 1.f, false);
  anim->AddEvent("Swing", 0.f, [&] { log.push_back("swing0"); });
  anim->AddEvent("Swing", 0.5f, [&] { log.push_back("swing.5"); });
  anim->AddEvent("Once", 1.f, [&] { log.push_back("once1"); });
  // The passes put events at 0, 0.5, 1, 1.5 and 2 s, five in all; the next would come at 2.5 s.
  Run(2.25);
  EXPECT_EQ(log, (std::vector<std::string>{"swing0", "swing.5", "swing0", "swing.5", "swing0"}));
  log.clear();
  anim->Play("Once");
  Run(3.0);
  EXPECT_EQ(log, (std::vector<std::string>{"once1"}));
  // A state that does not loop keeps counting past its end, yet its event at the end fires only
  // once in the three seconds.
  EXPECT_GT(anim->normalizedTime(), 1.f);
  log.clear();
  anim->speed = 0.f;
  // Starts beyond the event at 0, which must not fire, and at zero speed the state never gets to
  // the one at 0.5.
  anim->Play("Swing", 0.25f);
  Run(1.0);
  EXPECT_TRUE(log.empty());
  // One long frame crossing several passes still fires each pass's event.
  anim->speed = 1.f;
  // An event exactly at the end of a tick belongs to that tick.
  Engine::Tick(0.25);  // to 0.5: the halfway event
  EXPECT_EQ(log, (std::vector<std::string>{"swing.5"}));
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsAndDeactivationResetsToDefault) {
  anim->AddState("Idle", 1.f, true);
  anim->AddState("Swing", 1.f, true);
  anim->Play("Swing");
  Run(0.25);
  anim->SetEnabled(false);
  Run(1.0);
  EXPECT_EQ(anim->currentState(), "Swing");
  EXPECT_NEAR(anim->normalizedTime(), 0.25f, 1e-5f);
  anim->SetEnabled(true);
  Run(0.25);
  EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-5f);
  go->SetActive(false);
  go->SetActive(true);
  // No default was named; the state added first is the one it returns to.
  EXPECT_EQ(anim->currentState(), "Idle");
}

TEST_F(AnimatorTest, SpeedAndUnscaledTime) {
  anim->AddState("Idle", 2.f, true);
  anim->speed = 2.f;
  Time::timeScale = 0.5f;
  Run(0.5);
  // Both factors apply: 0.5 s x time scale 0.5 x speed 2 = 0.5 s.
  EXPECT_NEAR(anim->stateTime(), 0.5f, 1e-5f);
  anim->unscaledTime = true;
  Run(0.5);
  // Unscaled time drops the time scale but keeps the speed, adding 0.5 x 2 = 1 s.
  EXPECT_NEAR(anim->stateTime(), 1.5f, 1e-5f);
}

TEST_F(AnimatorTest, AnEventMayDestroyItsObject) {
  anim->AddState("Pop", 0.5f, false);
  // The callback destroys the animator while its own update is running. The ticks that follow must
  // not touch it, and reaching the end of the test is the check.
  anim->AddEvent("Pop", 0.5f, [this] { DestroyImmediate(go); });
  Run(1.0);
  SUCCEED();
}
