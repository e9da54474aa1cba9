// Objects moved on the physics step are drawn between their last two step poses: steady motion
// shows as steady motion at any frame rate, the simulation keeps its own poses, and a move made
// outside the step is shown as made.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/InterpolatedTransform.h"
#include "engine/core/Ref.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {
// Moves 1 m along x every physics step (50 m/s at the 0.02 s step) and remembers where the step
// found the object.
class StepMover : public Component {
 public:
  void FixedUpdate() override {
    seen.push_back(transform()->position().x);
    transform()->SetPosition(transform()->position() + Vector3{1.f, 0.f, 0.f});
  }
  std::vector<float> seen;
};

// Reads the drawn pose after the frame's updates, as the renderer does.
class Reader : public Component {
 public:
  Ref<GameObject> target;
  void LateUpdate() override { shown.push_back(target->transform()->position().x); }
  std::vector<float> shown;
};

class InterpolatedTransformTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
};
}  // namespace

TEST_F(InterpolatedTransformTest, SteadyStepMotionIsDrawnSteadilyAtSixtyFrames) {
  GameObject* body = GameObject::Create("body");
  auto* mover = body->AddComponent<StepMover>();
  body->AddComponent<InterpolatedTransform>();
  auto* reader = GameObject::Create("reader")->AddComponent<Reader>();
  reader->target = body;
  for (int i = 0; i < 120; ++i) Engine::Tick(1.0 / 60.0);
  // Without smoothing some frames repeat the last step's pose and the next jumps two steps; drawn
  // between steps every frame advances by the same 50/60 m (one step behind the simulation).
  for (size_t k = 30; k < reader->shown.size(); ++k)
    EXPECT_NEAR(reader->shown[k] - reader->shown[k - 1], 50.f / 60.f, 1e-3f) << k;
  // The steps always found the pose they left: 0, 1, 2, ...
  for (size_t k = 0; k < mover->seen.size(); ++k) ASSERT_FLOAT_EQ(mover->seen[k], static_cast<float>(k)) << k;
}

TEST_F(InterpolatedTransformTest, MoveOutsideTheStepWinsAndSwitchingOffShowsTheStepPose) {
  GameObject* body = GameObject::Create("body");
  auto* mover = body->AddComponent<StepMover>();
  auto* smooth = body->AddComponent<InterpolatedTransform>();
  for (int i = 0; i < 10; ++i) Engine::Tick(1.0 / 60.0);
  // A teleport in the frame update is what gets drawn, and the next step starts from it.
  class Teleport : public Component {
   public:
    bool armed = true;
    void Update() override {
      if (armed) transform()->SetPosition({100.f, 0.f, 0.f});
      armed = false;
    }
  };
  body->AddComponent<Teleport>();
  Engine::Tick(1.0 / 60.0);
  EXPECT_FLOAT_EQ(body->transform()->position().x, 100.f);
  const size_t before = mover->seen.size();
  for (int i = 0; i < 3; ++i) Engine::Tick(1.0 / 60.0);
  ASSERT_GT(mover->seen.size(), before);
  EXPECT_FLOAT_EQ(mover->seen[before], 100.f);
  // Switched off between frames, the object sits at its latest step pose.
  smooth->SetEnabled(false);
  EXPECT_FLOAT_EQ(body->transform()->position().x, 100.f + static_cast<float>(mover->seen.size() - before));
}
