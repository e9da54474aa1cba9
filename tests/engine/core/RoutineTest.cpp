/*
 * Steps frames by hand to check what waits on time: coroutines, delayed calls and the physics
 * step, under normal and slowed time. A routine runs inside StartCoroutine up to its first wait,
 * and Engine::Tick resumes it from there. Two tests at the end cover the seeded random ranges and
 * event subscriptions and need no engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Event.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {
class Host : public Component {};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
  // Runs frames of dt real seconds until pred or the limit; returns the real time spent.
  static double RunUntil(const bool& flag, double dt = 0.01, double limit = 30) {
    double t = 0;
    // The flag is a reference, so each pass sees what the last frame's routines wrote. The limit
    // ends the loop if a routine never finishes.
    while (!flag && t < limit) {
      Engine::Tick(dt);
      t += dt;
    }
    return t;
  }
};

// The routine keeps a reference to done across its wait, so the caller's flag must outlive it; s
// is copied into the coroutine.
Routine WaitScaled(float s, bool& done) {
  co_await WaitForSeconds(s);
  done = true;
}
Routine WaitReal(float s, bool& done) {
  co_await WaitForSecondsRealtime(s);
  done = true;
}
}  // namespace

TEST_F(RoutineTest, ScaledWaitsStretchUnderTimeScaleRealtimeWaitsDoNot) {
  Time::timeScale = 0.2f;
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  bool scaled = false, real = false;
  h->StartCoroutine(WaitScaled(1.f, scaled));
  h->StartCoroutine(WaitReal(1.f, real));
  double tReal = RunUntil(real);
  // The scaled wait has been running since the same start, so the time already spent counts: 1 s
  // at a scale of 0.2 takes 5 s of real time.
  double tScaled = tReal + RunUntil(scaled);
  EXPECT_NEAR(tReal, 1.0, 0.02);
  EXPECT_NEAR(tScaled, 5.0, 0.02);
}

TEST_F(RoutineTest, NextFrameFixedUpdateChildRoutinesAndUntil) {
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  std::vector<int> steps;
  bool gate = false;
  auto child = [](std::vector<int>& s) -> Routine {
    s.push_back(2);
    co_await NextFrame();
    s.push_back(3);
  };
  auto main = [&](std::vector<int>& s, bool& g) -> Routine {
    s.push_back(1);
    // The child starts at once, and the parent goes on in the same frame in which the child ends;
    // that is why a single Tick adds both 3 and 4.
    co_await child(s);
    s.push_back(4);
    co_await WaitForFixedUpdate();
    s.push_back(5);
    co_await WaitUntil([&g] { return g; });
    s.push_back(6);
  };
  h->StartCoroutine(main(steps, gate));
  EXPECT_EQ(steps, (std::vector<int>{1, 2}));  // runs synchronously to the first wait
  Engine::Tick(0.0);
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
  // A zero-length frame has no physics step, so this wait needs a frame of one full 0.02 s step.
  Engine::Tick(0.02);
  EXPECT_EQ(steps.back(), 5);
  Engine::Tick(0.0);
  EXPECT_EQ(steps.back(), 5);
  gate = true;
  Engine::Tick(0.0);
  EXPECT_EQ(steps.back(), 6);
}

TEST_F(RoutineTest, RoutinesStopOnDeactivationAndDestroyInvokesSurviveDeactivation) {
  auto* go = GameObject::Create("h");
  auto* h = go->AddComponent<Host>();
  bool done = false, invoked = false;
  h->StartCoroutine(WaitScaled(0.1f, done));
  h->Invoke([&] { invoked = true; }, 0.1f);
  go->SetActive(false);
  // 0.4 s, well past both 0.1 s delays.
  for (int i = 0; i < 20; ++i) Engine::Tick(0.02);
  EXPECT_FALSE(done);
  EXPECT_TRUE(invoked);
  go->SetActive(true);
  bool done2 = false;
  h->StartCoroutine(WaitScaled(0.1f, done2));
  // The object lives to the end of the next frame, too short for the 0.1 s wait to finish.
  Destroy(go);
  for (int i = 0; i < 20; ++i) Engine::Tick(0.02);
  EXPECT_FALSE(done2);
}

TEST_F(RoutineTest, FixedStepsFollowScaledTimeAndTheirLength) {
  int steps = 0;
  uint64_t hook = Engine::AddHook(LoopPhase::FixedStep, [&] { ++steps; });
  for (int i = 0; i < 50; ++i) Engine::Tick(0.02);  // 1 s
  EXPECT_EQ(steps, 50);
  steps = 0;
  Time::timeScale = 0.2f;
  // Each frame adds 0.02 * 0.2 = 0.004 s of scaled time, exactly one shortened step, so 50 frames
  // still give 50 steps.
  Time::fixedDeltaTime = 0.02f * 0.2f;  // slow motion keeps the real step rate
  for (int i = 0; i < 50; ++i) Engine::Tick(0.02);
  EXPECT_EQ(steps, 50);
  Engine::RemoveHook(hook);
}

TEST(RandomTest, RangesAndSeeding) {
  Random::InitState(42);
  int first[5];
  for (int& v : first) v = Random::Range(0, 1000);
  Random::InitState(42);
  for (int v : first) EXPECT_EQ(Random::Range(0, 1000), v);
  bool sawLo = false;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(3, 6);
    EXPECT_GE(v, 3);
    EXPECT_LT(v, 6);  // the top is excluded
    sawLo |= v == 3;
    // Float arguments pick the other overload, whose top value may be returned.
    float f = Random::Range(1.f, 2.f);
    EXPECT_GE(f, 1.f);
    EXPECT_LE(f, 2.f);
  }
  EXPECT_TRUE(sawLo);
  // An empty integer range gives back its lower bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(EventTest, OwnersRemoveTheirSubscriptionsAndRemovalDuringInvokeIsSafe) {
  Event<int> e;
  int a = 0, b = 0;
  // Only their addresses matter, as keys naming the owner of a subscription; the values are never
  // read.
  int ownerA, ownerB;
  e.Add(&ownerA, [&](int v) {
    a += v;
    // Removes the handler that is running, in the middle of Invoke; ownerB's handler must still
    // get its turn.
    e.Remove(&ownerA);
  });
  e.Add(&ownerB, [&](int v) { b += v; });
  e.Invoke(1);
  e.Invoke(2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  e.Remove(&ownerB);
  EXPECT_EQ(e.Count(), 0u);
}
