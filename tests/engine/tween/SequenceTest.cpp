/*
 * These tests drive tween sequences one simulated frame at a time and compare transforms, callback
 * counts and callback times with a timeline worked out by hand. Each test builds a sequence from
 * tweens, intervals and callbacks, then calls Run, so nothing moves until frames are ticked. The
 * frame length of 0.125 s is exact in binary, so the summed time lands precisely on the boundaries
 * being tested.
 */
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Transform.h"

using namespace engine;
using namespace tweentest;

TEST_F(TweenTest, SequenceTimeline) {
  Transform* t = NewTransform();
  std::vector<std::string> log;
  // Cuts the clock to five characters, so 1.5 becomes "1.500000" and then "1.500".
  auto stamp = [&](const char* what) {
    log.push_back(std::string(what) + "@" + std::to_string(Time::time).substr(0, 5));
  };
  Sequence s = Tween::NewSequence();
  // Resulting timeline: x moves to 2 over 0 to 1 s, scale runs beside it until 0.5, the interval
  // lasts until 1.5, and the second move ends at 2.5. The inserted y move occupies 0.25 to 0.5 and
  // does not lengthen the sequence.
  s.Append(Tween::MoveX(t, 2.f, 1.f).SetEase(Ease::Linear))
      .Join(Tween::Scale(t, 2.f, 0.5f).SetEase(Ease::Linear))
      .AppendInterval(0.5f)
      .AppendCallback([&] { stamp("cb"); })
      .Append(Tween::MoveX(t, 4.f, 1.f).SetEase(Ease::Linear).OnStart([&] { stamp("second"); }))
      .Insert(0.25f, Tween::MoveY(t, 1.f, 0.25f).SetEase(Ease::Linear));
  s.OnComplete([&] { stamp("done"); });
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  EXPECT_EQ(Tween::ActiveCount(), 1);  // nested tweens belong to the sequence

  Run(0.5, 0.125);
  EXPECT_NEAR(t->position().x, 1.f, 1e-5f);
  EXPECT_NEAR(t->position().y, 1.f, 1e-5f);
  EXPECT_EQ(t->localScale(), (Vector3{2, 2, 2}));
  Run(1.0, 0.125);  // 1.5 s: the interval is over, the callback ran, the second move starts from x = 2
  EXPECT_NEAR(t->position().x, 2.f, 1e-5f);
  Run(0.5, 0.125);
  EXPECT_NEAR(t->position().x, 3.f, 1e-5f);
  Run(0.625, 0.125);
  EXPECT_EQ(t->position().x, 4.f);
  EXPECT_EQ(log, (std::vector<std::string>{"cb@1.500", "second@1.500", "done@2.500"}));
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

// One pass lasts 1 s. At 1.25 s Restart is 0.25 s into the first move (x = 0.5), while Yoyo plays
// backwards at position 0.75 s, halfway between 1 and 3. The callback does not fire again on the
// backward pass.
TEST_F(TweenTest, SequenceLoopsRewindAndYoyoComesBack) {
  for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
    SCOPED_TRACE(static_cast<int>(type));
    Engine::Reset();
    Transform* t = NewTransform();
    int callbacks = 0;
    Sequence s = Tween::NewSequence();
    s.Append(Tween::MoveX(t, 1.f, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::MoveX(t, 3.f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++callbacks; });
    s.SetLoops(2, type);
    Run(1.25, 0.125);  // a quarter into the second pass
    EXPECT_NEAR(t->position().x, type == LoopType::Restart ? 0.5f : 2.f, 1e-5f);
    Run(1.0, 0.125);
    EXPECT_EQ(t->position().x, type == LoopType::Restart ? 3.f : 0.f);
    EXPECT_EQ(callbacks, type == LoopType::Restart ? 2 : 1);
    EXPECT_FALSE(s.IsActive());
  }
}

TEST_F(TweenTest, SequenceOnUnscaledTimeAndKilledWithComplete) {
  Transform* t = NewTransform();
  Sequence s = Tween::NewSequence();
  s.Append(Tween::Scale(t, 0.f, 0.5f)).Append(Tween::Scale(t, 1.5f, 0.5f)).SetUpdate(true);
  Time::timeScale = 0.f;
  // Scaled time stands still here, so reaching zero shows that the sequence advances on unscaled
  // time.
  Run(0.5, 0.125);
  EXPECT_EQ(t->localScale(), Vector3::zero());
  // Killing with completion jumps to the end of the second tween, which had not yet played.
  s.Kill(true);
  EXPECT_EQ(t->localScale(), (Vector3{1.5f, 1.5f, 1.5f}));
}

TEST_F(TweenTest, DelayedCallAndEmptySequence) {
  int calls = 0;
  Tween::DelayedCall(0.5f, [&] { ++calls; });
  bool emptyDone = false;
  Tween::NewSequence().OnComplete([&] { emptyDone = true; });
  Run(0.375, 0.125);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(emptyDone);
  Run(0.25, 0.125);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ARunningTweenCannotJoinASequence) {
  Transform* t = NewTransform();
  auto running = Tween::MoveX(t, 1.f, 1.f);
  Run(0.125, 0.125);
  Sequence s = Tween::NewSequence();
  // A tween that has already started is refused: the sequence stays empty and the tween finishes
  // by itself.
  s.Append(running);
  EXPECT_EQ(s.Duration(), 0.f);
  EXPECT_TRUE(running.IsActive());
  Run(1.0, 0.125);
  EXPECT_EQ(t->position().x, 1.f);
}
