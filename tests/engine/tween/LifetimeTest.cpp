#include "TweenFixture.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

using namespace engine;
using namespace tweentest;

namespace {
class Widget : public Component {
 public:
  float alpha = 1.f;
};
}  // namespace

// Under the address sanitizer any write through a freed transform or component fails the run.
TEST_F(TweenTest, DestroyedTargetsStopSilently) {
  GameObject* go = GameObject::Create("box");
  Transform* t = go->transform();
  Widget* w = go->AddComponent<Widget>();
  int callbacks = 0;
  auto count = [&] { ++callbacks; };
  Tween::Move(t, Vector3{5, 0, 0}, 1.f).OnComplete(count).OnKill(count);
  Tween::PunchScale(t, Vector3::one(), 1.f).OnComplete(count);
  Tween::ShakeRotation(t, 1.f).SetUpdate(TweenUpdate::Physics).OnUpdate([&] {});
  Tween::Float(
      w, [w] { return w->alpha; }, [w](float a) { w->alpha = a; }, 0.f, 1.f)
      .OnComplete(count);
  // A plain value tween linked to the object by SetLink.
  float* shared = &w->alpha;
  Tween::Float(
      nullptr, [shared] { return *shared; }, [shared](float a) { *shared = a; }, 0.5f, 1.f)
      .SetLink(go);
  Sequence s = Tween::NewSequence();
  s.AppendInterval(0.1f).Append(Tween::LocalMoveY(t, 3.f, 1.f)).OnComplete(count);
  Run(0.25, 0.125);
  const int before = callbacks;
  DestroyImmediate(go);
  Run(1.5, 0.125);
  EXPECT_EQ(callbacks, before);
  EXPECT_EQ(Tween::ActiveCount(), 0);
  EXPECT_FALSE(s.IsActive());
  s.Kill(true);  // handles of stopped tweens stay safe
}

TEST_F(TweenTest, DestroyAtEndOfFrameAlsoStopsTheTween) {
  GameObject* go = GameObject::Create("box");
  Ref<GameObject> ref = go;
  Tween::Scale(go->transform(), 0.f, 0.5f).OnComplete([go] { Destroy(go); });
  Tween::MoveX(go->transform(), 3.f, 2.f);
  Run(1.0, 0.125);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, KillWithCompleteOnADeadTargetDoesNotTouchIt) {
  GameObject* go = GameObject::Create("box");
  Transform* t = go->transform();
  bool completed = false;
  Tween::MoveX(t, 3.f, 2.f).OnComplete([&] { completed = true; });
  Run(0.25, 0.125);
  DestroyImmediate(go);
  EXPECT_EQ(Tween::Kill(t, true), 0);  // the stale pointer is only a key
  EXPECT_FALSE(completed);
}
