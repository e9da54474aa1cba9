/*
 * Drives tweens through simulated frames and checks how their options change timing, values and
 * callbacks. Each test configures a tween, advances the clock with Run or Tick, then reads the
 * target and the handle. The usual frame of 0.125 s is exact in binary, so times add up without
 * rounding and pass or delay ends fall right on a frame. Many tweens capture test locals by
 * reference, so those locals must outlive any frame that runs them.
 */
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Transform.h"

using namespace engine;
using namespace tweentest;

// Timeline: the delay ends at 0.5 s, the midpoint is at 1.0 s with x = (4 + 10) / 2 = 7, and the
// end is at 1.5 s. A start value read at creation would give 5 at the midpoint. A natural finish
// also fires OnKill, after OnComplete.
TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  Transform* t = NewTransform();
  std::vector<std::string> log;
  Tween::MoveX(t, 10.f, 1.f)
      .SetDelay(0.5f)
      .SetEase(Ease::Linear)
      .OnStart([&] { log.push_back("start x=" + std::to_string(static_cast<int>(t->position().x))); })
      .OnComplete([&] { log.push_back("complete"); })
      .OnKill([&] { log.push_back("kill"); });
  Run(0.25, 0.125);
  t->SetPosition({4, 0, 0});  // moved during the delay: the tween starts from here
  Run(0.25, 0.125);
  EXPECT_EQ(t->position().x, 4.f);
  Run(0.5, 0.125);
  EXPECT_NEAR(t->position().x, 7.f, 1e-5f);
  Run(0.5, 0.125);
  EXPECT_EQ(t->position().x, 10.f);
  EXPECT_EQ(log, (std::vector<std::string>{"start x=4", "complete", "kill"}));
}

TEST_F(TweenTest, LoopTypes) {
  struct Case {
    LoopType type;
    int loops;
    float atHalfOfLast;  // value halfway through the last pass (linear 0 -> 10)
    float atEnd;
  };
  // A yoyo with an even count ends on a backward pass, so it finishes at its start value.
  // Incremental shifts every pass by the full distance: the third runs from 20 to 30 and is at 25
  // halfway.
  const Case cases[] = {
      {LoopType::Restart, 3, 5.f, 10.f},
      {LoopType::Yoyo, 2, 5.f, 0.f},
      {LoopType::Yoyo, 3, 5.f, 10.f},
      {LoopType::Incremental, 3, 25.f, 30.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
    // Gives each case a fresh engine, with no tween or time carried over from the previous one.
    Engine::Reset();
    float v = 0.f;
    int steps = 0;
    bool done = false;
    auto h = Tween::Float(
                 nullptr, [&] { return v; }, [&](float x) { v = x; }, 10.f, 1.f)
                 .SetEase(Ease::Linear)
                 .SetLoops(c.loops, c.type)
                 .OnStepComplete([&] { ++steps; })
                 .OnComplete([&] { done = true; });
    // Stops in the middle of the last pass, when only loops - 1 passes have been counted.
    Run(c.loops - 0.5, 0.125);
    EXPECT_NEAR(v, c.atHalfOfLast, 1e-4f);
    EXPECT_EQ(h.CompletedLoops(), c.loops - 1);
    // Goes 0.25 s past the end: the value must stay on the end value, and the last pass must count
    // as a step too.
    Run(0.75, 0.125);
    EXPECT_EQ(v, c.atEnd);
    EXPECT_TRUE(done);
    EXPECT_EQ(steps, c.loops);
    EXPECT_FALSE(h.IsActive());
  }
}

TEST_F(TweenTest, YoyoPlaysTheEaseBackwards) {
  float v = 0.f;
  Tween::Float(
      nullptr, [&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f)
      .SetEase(Ease::OutQuad)
      .SetLoops(2, LoopType::Yoyo);
  // A quarter into the backward pass the ease is read at 0.75, giving 0.9375. Easing the return
  // trip afresh would give 1 - 0.4375 = 0.5625 instead.
  Run(1.25, 0.125);
  EXPECT_NEAR(v, Easing::Evaluate(Ease::OutQuad, 0.75f), 1e-5f);
}

TEST_F(TweenTest, EndlessIncrementalRotationKeepsTurning) {
  Transform* t = NewTransform();
  // Every pass adds 90 degrees to where the last one ended; Restart would show only 45 after three
  // and a half passes. With -1 loops it never completes, so it stays active until the Kill below.
  Tween::LocalRotate(t, Vector3{0, 90, 0}, 0.25f, RotateMode::FastBeyond360)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
  Run(0.5, 0.125);  // two passes: 180 degrees
  EXPECT_LT(AngleBetween(t->localRotation(), Quaternion::Euler(0, 180, 0)), 0.1f);
  Run(0.375, 0.125);  // three and a half passes: 315
  EXPECT_LT(AngleBetween(t->localRotation(), Quaternion::Euler(0, 315, 0)), 0.1f);
  EXPECT_EQ(Tween::ActiveCount(), 1);
  EXPECT_EQ(Tween::Kill(t), 1);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  Transform* t = NewTransform();
  t->SetPosition({1, 2, 3});
  // The end is start plus offset, (1, 2, 3) + (0, 5, 0); taken as absolute it would be (0, 5, 0).
  Tween::Move(t, Vector3{0, 5, 0}, 0.5f).SetRelative();
  Tween::LocalRotate(t, Quaternion::Euler(0, 90, 0), 0.5f).SetRelative();
  Run(0.75, 0.125);
  EXPECT_EQ(t->position(), (Vector3{1, 7, 3}));
  EXPECT_LT(AngleBetween(t->rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
}

TEST_F(TweenTest, Clocks) {
  float scaled = 0, unscaled = 0, physics = 0;
  int physicsUpdates = 0;
  // Running linearly from 0 to 1 in one second makes each value equal the seconds its own clock
  // has passed. The reference capture ties every tween to the caller's variable.
  auto make = [](float& v) {
    return Tween::Float(
               nullptr, [&v] { return v; }, [&v](float x) { v = x; }, 1.f, 1.f)
        .SetEase(Ease::Linear);
  };
  make(scaled);
  // Passing true selects unscaled time, so this tween sees the full 0.1 s of the tick while the
  // default one sees 0.05 s.
  make(unscaled).SetUpdate(true);
  make(physics).SetUpdate(TweenUpdate::Physics).OnUpdate([&] { ++physicsUpdates; });
  Time::timeScale = 0.5f;
  Engine::Tick(0.1);
  EXPECT_NEAR(scaled, 0.05f, 1e-5f);
  EXPECT_NEAR(unscaled, 0.1f, 1e-5f);
  // 0.05 s of scaled time at 0.02 s per physics step: two steps, the rest waits in the accumulator.
  EXPECT_EQ(physicsUpdates, 2);
  EXPECT_NEAR(physics, 0.04f, 1e-5f);
  Time::timeScale = 0.f;  // paused game: only unscaled tweens move
  Run(0.5, 0.125);
  EXPECT_NEAR(scaled, 0.05f, 1e-5f);
  EXPECT_NEAR(physics, 0.04f, 1e-5f);
  EXPECT_NEAR(unscaled, 0.6f, 1e-5f);
}

TEST_F(TweenTest, KillByTargetIdAndHandle) {
  Transform* a = NewTransform("a");
  Transform* b = NewTransform("b");
  int completes = 0, kills = 0;
  Tween::MoveX(a, 5.f, 1.f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  Tween::Scale(a, 2.f, 1.f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  auto hb = Tween::MoveX(b, 5.f, 1.f).SetId("gate");
  Tween::MoveY(b, 5.f, 1.f).SetId(7);
  Run(0.25, 0.125);
  const float ax = a->position().x;
  // Kill returns how many tweens it stopped. Without the second argument it fires OnKill but not
  // OnComplete.
  EXPECT_EQ(Tween::Kill(a), 2);
  Run(0.25, 0.125);
  EXPECT_EQ(a->position().x, ax);  // killed tweens leave the value where it is
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 2);

  // Both of b's tweens are running, one with a string id and one with an integer id. Killing by
  // one id must leave the other alive, which the count of 1 for id 7 confirms.
  EXPECT_EQ(Tween::KillById("gate", true), 1);
  EXPECT_EQ(b->position().x, 5.f);  // completed on kill
  EXPECT_FALSE(hb.IsActive());
  EXPECT_TRUE(hb.IsComplete());
  hb.SetEase(Ease::InBack).Kill();  // a finished handle is inert
  EXPECT_EQ(Tween::KillById(7), 1);
  EXPECT_EQ(Tween::ActiveCount(), 0);

  auto h = Tween::Scale(b, 3.f, 1.f).SetDelay(5.f);
  h.Complete();  // completing before the start still reads the start and writes the end
  EXPECT_EQ(b->localScale(), (Vector3{3, 3, 3}));
}

TEST_F(TweenTest, PauseAndPlay) {
  float v = 0;
  auto h = Tween::Float(
               nullptr, [&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f)
               .SetEase(Ease::Linear);
  Run(0.25, 0.125);
  h.Pause();
  Run(0.5, 0.125);
  EXPECT_NEAR(v, 0.25f, 1e-5f);
  EXPECT_FALSE(h.IsPlaying());
  h.Play();
  // Time spent paused must not count: 0.25 s before plus 0.25 s after gives 0.5, whereas a clock
  // that kept running would already have reached 1.
  Run(0.25, 0.125);
  EXPECT_NEAR(v, 0.5f, 1e-5f);
}

TEST_F(TweenTest, ATweenMadeInACompletionRunsFromTheNextFrame) {
  Transform* t = NewTransform();
  bool second = false;
  Tween::MoveX(t, 1.f, 0.25f).OnComplete([&] {
    Tween::MoveX(t, 0.f, 0.25f).SetEase(Ease::Linear).OnComplete([&] { second = true; });
  });
  Run(0.25, 0.125);
  // The new tween must not advance in the frame that created it, or x would already have left 1.
  // One frame later it is halfway through its 0.25 s.
  EXPECT_EQ(t->position().x, 1.f);
  Run(0.125, 0.125);
  EXPECT_NEAR(t->position().x, 0.5f, 1e-5f);
  Run(0.125, 0.125);
  EXPECT_TRUE(second);
  EXPECT_EQ(t->position().x, 0.f);
}

TEST_F(TweenTest, KillingEverythingFromACallbackIsSafe) {
  Transform* t = NewTransform();
  int kills = 0;
  for (int i = 0; i < 4; ++i) Tween::MoveX(t, 1.f, 0.5f).OnKill([&] { ++kills; });
  // KillAll runs while the tweens are being updated, with the other four halfway through. Running
  // on to 0.5 s, when they would have ended, shows that each fires OnKill once and not a second
  // time.
  Tween::MoveY(t, 1.f, 0.25f).OnComplete([] { Tween::KillAll(); });
  Run(0.5, 0.125);
  EXPECT_EQ(kills, 4);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, EngineResetDropsEveryTweenSilently) {
  float v = 0;
  bool called = false;
  Tween::Float(
      nullptr, [&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f)
      .OnKill([&] { called = true; });
  // Unlike Kill, a reset fires no OnKill. The 1.5 s that follow exceed the tween's duration, so a
  // surviving tween would have changed v.
  Engine::Reset();
  EXPECT_EQ(Tween::ActiveCount(), 0);
  Run(1.5, 0.125);
  EXPECT_EQ(v, 0.f);
  EXPECT_FALSE(called);
}
