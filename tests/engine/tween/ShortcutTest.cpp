/*
 * These tests check the ready-made transform tweens and the generic value tweens, mostly at their
 * end values and in places along the path. A table pairs a function that starts a tween with one
 * that checks the result, and a single loop runs each pair on a fresh engine. Later tests sample
 * motion during the tween, where direction, decay, hop height and repeatability show. End values
 * are mostly compared with exact equality, so a tween has to write its target itself and not a
 * rounded interpolation of it.
 */
#include <functional>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Transform.h"

using namespace engine;
using namespace tweentest;

namespace {
// One table row. The name only labels failures, start returns the handle so that the loop can
// attach its own completion callback, and check runs after the tween has ended.
struct ShortcutCase {
  std::string name;
  std::function<TweenHandle(Transform*)> start;
  std::function<void(Transform*)> check;
};
}  // namespace

// Durations and frame lengths that do not divide evenly, so the last frame overshoots the end.
TEST_F(TweenTest, EveryShortcutEndsExactlyOnItsEndValue) {
  const Vector3 p0{0.3f, -1.7f, 2.9f};
  const Vector3 end{1.1f, 2.3f, -0.7f};
  // The lambdas hold p0 and end by reference, which works because the table is used only within
  // this function.
  const std::vector<ShortcutCase> cases = {
      {"Move", [&](Transform* t) { return Tween::Move(t, end, 0.7f); },
       [&](Transform* t) { EXPECT_EQ(t->position(), end); }},
      {"MoveX", [&](Transform* t) { return Tween::MoveX(t, 5.1f, 0.7f); },
       [&](Transform* t) {
         // Single-axis moves must leave the other two coordinates exactly at their starting
         // values.
         EXPECT_EQ(t->position(), (Vector3{5.1f, p0.y, p0.z}));
       }},
      {"MoveY", [&](Transform* t) { return Tween::MoveY(t, 5.1f, 0.7f); },
       [&](Transform* t) {
         EXPECT_EQ(t->position(), (Vector3{p0.x, 5.1f, p0.z}));
       }},
      {"MoveZ", [&](Transform* t) { return Tween::MoveZ(t, 5.1f, 0.7f); },
       [&](Transform* t) {
         EXPECT_EQ(t->position(), (Vector3{p0.x, p0.y, 5.1f}));
       }},
      {"LocalMove", [&](Transform* t) { return Tween::LocalMove(t, end, 0.7f).SetEase(Ease::OutBack); },
       [&](Transform* t) { EXPECT_EQ(t->localPosition(), end); }},
      {"LocalMoveX", [&](Transform* t) { return Tween::LocalMoveX(t, -3.3f, 0.75f).SetEase(Ease::OutBack); },
       [&](Transform* t) {
         EXPECT_EQ(t->localPosition(), (Vector3{-3.3f, p0.y, p0.z}));
       }},
      {"LocalMoveY", [&](Transform* t) { return Tween::LocalMoveY(t, -3.3f, 0.7f); },
       [&](Transform* t) { EXPECT_EQ(t->localPosition().y, -3.3f); }},
      {"LocalMoveZ", [&](Transform* t) { return Tween::LocalMoveZ(t, -3.3f, 0.7f); },
       [&](Transform* t) { EXPECT_EQ(t->localPosition().z, -3.3f); }},
      {"RotateFast",
       [&](Transform* t) {
         // Orientations are compared by the angle between them, with a small tolerance in degrees,
         // because the components of a computed quaternion need not match exactly.
         return Tween::Rotate(t, Vector3{10, 200, 30}, 0.7f);
       },
       [&](Transform* t) { EXPECT_LT(AngleBetween(t->rotation(), Quaternion::Euler(10, 200, 30)), 0.05f); }},
      {"RotateEuler",
       [&](Transform* t) {
         return Tween::Rotate(t, Vector3{0, 270, 0}, 0.7f, RotateMode::FastBeyond360);
       },
       [&](Transform* t) { EXPECT_LT(AngleBetween(t->rotation(), Quaternion::Euler(0, 270, 0)), 0.05f); }},
      {"LocalRotate",
       [&](Transform* t) {
         return Tween::LocalRotate(t, Vector3{0, 0, 0}, 0.5f).SetEase(Ease::Linear);
       },
       [&](Transform* t) { EXPECT_EQ(t->localRotation(), Quaternion::identity()); }},
      {"ScaleUniform", [&](Transform* t) { return Tween::Scale(t, 0.82f, 0.6f).SetEase(Ease::OutBack); },
       [&](Transform* t) {
         EXPECT_EQ(t->localScale(), (Vector3{0.82f, 0.82f, 0.82f}));
       }},
      {"ScaleVector",
       [&](Transform* t) {
         return Tween::Scale(t, Vector3{0.1f, 0.2f, 0.3f}, 0.7f);
       },
       [&](Transform* t) {
         EXPECT_EQ(t->localScale(), (Vector3{0.1f, 0.2f, 0.3f}));
       }},
      {"ScaleToZeroInBack", [&](Transform* t) { return Tween::Scale(t, 0.f, 0.1f).SetEase(Ease::InBack); },
       [&](Transform* t) { EXPECT_EQ(t->localScale(), Vector3::zero()); }},
      {"ScaleY", [&](Transform* t) { return Tween::ScaleY(t, 3.f, 0.7f); },
       [&](Transform* t) {
         EXPECT_EQ(t->localScale(), (Vector3{1, 3, 1}));
       }},
      {"PunchScale", [&](Transform* t) { return Tween::PunchScale(t, Vector3::one() * 0.25f, 0.3f, 10, 1.f); },
       [&](Transform* t) { EXPECT_EQ(t->localScale(), Vector3::one()); }},
      {"PunchPosition",
       [&](Transform* t) {
         // A punch has no target of its own. It must bring the transform back to where it started,
         // so the expected value is p0; the shake rows follow the same rule.
         return Tween::PunchPosition(t, Vector3{0, 1, 0}, 0.7f);
       },
       [&](Transform* t) { EXPECT_EQ(t->localPosition(), p0); }},
      {"PunchRotation",
       [&](Transform* t) {
         return Tween::PunchRotation(t, Vector3{0, 0, 30}, 0.7f);
       },
       [&](Transform* t) { EXPECT_LT(AngleBetween(t->localRotation(), Quaternion::identity()), 0.01f); }},
      {"ShakePosition", [&](Transform* t) { return Tween::ShakePosition(t, 0.7f, 0.5f); },
       [&](Transform* t) { EXPECT_EQ(t->localPosition(), p0); }},
      {"ShakeRotation", [&](Transform* t) { return Tween::ShakeRotation(t, 0.7f, 45.f); },
       [&](Transform* t) { EXPECT_LT(AngleBetween(t->localRotation(), Quaternion::identity()), 0.01f); }},
      {"Jump", [&](Transform* t) { return Tween::Jump(t, end, 4.f, 1, 0.7f); },
       [&](Transform* t) { EXPECT_EQ(t->position(), end); }},
      {"LocalJump",
       [&](Transform* t) { return Tween::LocalJump(t, end, 1.f, 3, 0.2f).SetUpdate(TweenUpdate::Physics); },
       [&](Transform* t) { EXPECT_EQ(t->localPosition(), end); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the engine between rows, so that a tween left over from one case cannot affect the
    // next or its active count.
    Engine::Reset();
    Transform* t = NewTransform();
    // The object has no parent, so this local position is also its world position, and both the
    // Move and the LocalMove rows can compare against p0.
    t->SetLocalPosition(p0);
    bool completed = false;
    c.start(t).OnComplete([&] { completed = true; });
    // Nine frames of 0.1 s outlast the longest row, which takes 0.75 s.
    Run(0.9, 0.1);
    EXPECT_TRUE(completed);
    c.check(t);
    // A completed tween must also leave the active list, not merely stop changing its transform.
    EXPECT_EQ(Tween::ActiveCount(), 0);
  }
}

// The parent jumps from x = 10 to x = 20 halfway through. Because the tween works in local space,
// the child still ends at local (0, 2, 0), which is (20, 2, 0) in the world.
TEST_F(TweenTest, LocalMoveOfAChildFollowsTheParentAndEndsOnTheLocalValue) {
  Transform* parent = NewTransform("p");
  parent->SetPosition({10, 0, 0});
  Transform* child = GameObject::Create("c", parent)->transform();
  child->SetLocalPosition({1, 0, 0});
  Tween::LocalMove(child, Vector3{0, 2, 0}, 0.5f);
  Run(0.25, 0.125);
  parent->SetPosition({20, 0, 0});
  Run(0.5, 0.125);
  EXPECT_EQ(child->localPosition(), (Vector3{0, 2, 0}));
  ExpectVec(child->position(), {20, 2, 0});
}

TEST_F(TweenTest, RotateFastTakesTheShortWayRound) {
  Transform* t = NewTransform();
  // From 350 to 10 degrees is an arc of 20 degrees through 0, against 340 degrees the other way.
  t->SetEulerAngles({0, 350, 0});
  Tween::Rotate(t, Vector3{0, 10, 0}, 1.f).SetEase(Ease::Linear);
  Run(0.5, 0.125);
  // Halfway between 350 and 10 the short way is 0, not 180.
  EXPECT_LT(AngleBetween(t->rotation(), Quaternion::identity()), 0.1f);
}

TEST_F(TweenTest, PunchSwingsOutAndBackWithDecay) {
  // Only the combination of several swings and full elasticity is expected to go below the
  // starting scale. With elasticity 0, or with a vibrato of 1, the scale must stay at or above 1.
  struct Case {
    int vibrato;
    float elasticity;
    bool goesBelowStart;
  };
  for (Case c : {Case{10, 1.f, true}, Case{10, 0.f, false}, Case{1, 1.f, false}}) {
    // Gives each case its own label: 101, 100 and 11.
    SCOPED_TRACE(c.vibrato * 10 + c.elasticity);
    Engine::Reset();
    Transform* t = NewTransform();
    Tween::PunchScale(t, Vector3::one() * 0.5f, 1.f, c.vibrato, c.elasticity).SetEase(Ease::Linear);
    // Both extremes start at the resting scale, so lo stays at 1 if the punch never swings below
    // it.
    float hi = 1.f, lo = 1.f;
    for (int i = 0; i < 100; ++i) {
      Engine::Tick(0.01);
      hi = std::max(hi, t->localScale().x);
      lo = std::min(lo, t->localScale().x);
      EXPECT_EQ(t->localScale().x, t->localScale().y);
    }
    // One hundred steps of 0.01 may add up to slightly less than 1 s, so an extra frame makes sure
    // that the tween has finished.
    Engine::Tick(0.01);
    // The peak is the starting scale of 1 plus the punch of 0.5.
    EXPECT_NEAR(hi, 1.5f, 0.02f);
    if (c.goesBelowStart) {
      EXPECT_LT(lo, 0.7f);
      EXPECT_GT(lo, 0.5f - 1e-4f);  // later swings are smaller than the punch
    } else {
      EXPECT_GE(lo, 1.f - 1e-6f);
    }
    EXPECT_EQ(t->localScale(), Vector3::one());
  }
}

TEST_F(TweenTest, ShakeIsRepeatableFromTheSeedAndKeepsToItsAxes) {
  // Plays a whole shake and returns the position after each frame. The positions are copied out,
  // so they remain usable after the next call resets the engine.
  auto path = [](uint32_t seed) {
    Engine::Reset();
    // Seeding follows the reset, so the shake starts from the given seed whatever the reset does
    // to the generator.
    Random::InitState(seed);
    Transform* t = NewTransform();
    Tween::ShakePosition(t, 0.3f, Vector3{0.15f, 0, 0}, 20, 0.f, true).SetUpdate(TweenUpdate::Physics);
    std::vector<Vector3> out;
    // Seventeen frames of 0.02 s make 0.34 s, just past the 0.3 s shake, so the last sample shows
    // the rest position.
    for (int i = 0; i < 17; ++i) {
      Engine::Tick(0.02);
      out.push_back(t->localPosition());
    }
    return out;
  };
  auto a = path(3), b = path(3);
  EXPECT_EQ(a, b);
  float maxX = 0;
  bool positive = false, negative = false;
  for (const auto& p : a) {
    EXPECT_EQ(p.y, 0.f);
    EXPECT_EQ(p.z, 0.f);
    // The strength is a limit on the offset. The lower bound on maxX below keeps a shake that
    // barely moves from passing.
    EXPECT_LE(std::fabs(p.x), 0.15f + 1e-6f);
    maxX = std::max(maxX, std::fabs(p.x));
    positive |= p.x > 0.01f;
    negative |= p.x < -0.01f;
  }
  EXPECT_GT(maxX, 0.05f);
  EXPECT_TRUE(positive && negative);  // randomness 0: straight back and forth along x
  EXPECT_EQ(a.back(), Vector3::zero());
}

TEST_F(TweenTest, JumpHopsThePowerHighHalfwayThroughEachHop) {
  Transform* t = NewTransform();
  // Two hops share one second, so each lasts 0.5 s and covers 2 units of x. The peaks of height 2
  // fall at 0.25 s and 0.75 s, with a landing at 0.5 s between them.
  Tween::Jump(t, Vector3{4, 0, 0}, 2.f, 2, 1.f).SetEase(Ease::Linear);
  Run(0.25, 0.125);
  ExpectVec(t->position(), {1, 2, 0});
  Run(0.25, 0.125);
  ExpectVec(t->position(), {2, 0, 0});
  Run(0.25, 0.125);
  ExpectVec(t->position(), {3, 2, 0});
}

TEST_F(TweenTest, GenericValueTweensEndExactly) {
  // The transform serves only as the key under which IsTweening finds these tweens; the values
  // themselves live in the local variables.
  Transform* key = NewTransform();
  float f = 0.1f;
  int i = 3;
  Color c{1, 0, 0, 1};
  Color faded{0.2f, 0.4f, 0.6f, 1.f};
  Vector2 v2{0, 0};
  std::vector<int> counted;
  Tween::Float(
      key, [&] { return f; }, [&](float v) { f = v; }, 0.7f, 0.7f);
  Tween::Int(
      key, [&] { return i; }, [&](int v) { i = v; }, 1250, 0.7f);
  Tween::Color(
      key, [&] { return c; }, [&](Color v) { c = v; }, Color{0.1f, 0.2f, 0.3f, 0.4f}, 0.7f);
  // A fade changes alpha alone, so red, green and blue must come through unchanged.
  Tween::Fade(
      key, [&] { return faded; }, [&](Color v) { faded = v; }, 0.f, 0.7f);
  Tween::To<Vector2>(
      key, [&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{3.3f, -1.1f}, 0.7f);
  // This form takes its start value directly instead of through a getter, and it runs without a
  // key. At 2 s it is the longest tween here and sets the length of the run below.
  Tween::Value<int>(nullptr, 100, 460, 2.f, [&](int v) { counted.push_back(v); });
  EXPECT_EQ(Tween::ActiveCount(), 6);
  EXPECT_TRUE(Tween::IsTweening(key));
  Run(2.1, 0.1);
  EXPECT_EQ(f, 0.7f);
  EXPECT_EQ(i, 1250);
  EXPECT_EQ(c, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(faded, (Color{0.2f, 0.4f, 0.6f, 0.f}));
  EXPECT_EQ(v2, (Vector2{3.3f, -1.1f}));
  ASSERT_FALSE(counted.empty());
  EXPECT_EQ(counted.back(), 460);
  for (size_t k = 1; k < counted.size(); ++k) EXPECT_GE(counted[k], counted[k - 1]);  // a count-up
  EXPECT_FALSE(Tween::IsTweening(key));
}
