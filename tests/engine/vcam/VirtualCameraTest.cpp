/*
 * Runs virtual cameras through whole engine frames and checks the pose and field of view that
 * reach the main camera's object. The fixture resets the engine and builds that object with a
 * Camera and a CameraBrain. A test adds cameras with Cam(), sets their fields, calls Frames() and
 * then reads the brain object's transform. Field changes need a tick before they show, so each
 * check follows a Frames() call.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"

using namespace engine;

namespace {

class VirtualCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    brainObj = GameObject::Create("MainCamera");
    lens = brainObj->AddComponent<Camera>();
    brain = brainObj->AddComponent<CameraBrain>();
  }
  void TearDown() override { Engine::Reset(); }
  VirtualCamera* Cam(const char* name, int priority, Vector3 at = {}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* c = go->AddComponent<VirtualCamera>();
    c->priority = priority;
    return c;
  }
  static void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) Engine::Tick(dt);
  }
  static void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
  }
  GameObject* brainObj = nullptr;
  Camera* lens = nullptr;
  CameraBrain* brain = nullptr;
};

TEST_F(VirtualCameraTest, HighestPriorityIsLiveTiesGoToTheLastEnabledAndDisablingHandsOver) {
  VirtualCamera* a = Cam("a", 10, {1, 0, 0});
  VirtualCamera* b = Cam("b", 11, {2, 0, 0});
  VirtualCamera* c = Cam("c", 10, {3, 0, 0});
  Frames(1);
  EXPECT_EQ(VirtualCamera::Live(), b);
  ExpectNear(brainObj->transform()->position(), {2, 0, 0});

  b->priority = 10;  // a three-way tie: the one enabled last wins
  Frames(1);
  EXPECT_EQ(VirtualCamera::Live(), c);
  // Disabling and enabling again makes a the camera enabled last, so it now wins the tie against
  // c.
  a->SetEnabled(false);
  a->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(VirtualCamera::Live(), a);
  // Deactivating the object takes its camera out of the contest too. Of the two left at priority
  // 10, c was enabled after b.
  a->gameObject()->SetActive(false);
  Frames(1);
  EXPECT_EQ(VirtualCamera::Live(), c);
  ExpectNear(brainObj->transform()->position(), {3, 0, 0});
}

TEST_F(VirtualCameraTest, FollowsWithOffsetLooksAtTargetAndCopiesTheLens) {
  GameObject* car = GameObject::Create("car");
  car->transform()->SetPosition({0, 0, 10});
  VirtualCamera* v = Cam("v", 11);
  v->follow = car;
  v->lookAt = car;
  v->followOffset = {0, 4, -8};
  v->fieldOfView = 42.f;
  Frames(1);
  // The car at z = 10 plus the offset (0, 4, -8) gives (0, 4, 2).
  ExpectNear(brainObj->transform()->position(), {0, 4, 2});
  const Vector3 toCar = (Vector3{0, 0, 10} - Vector3{0, 4, 2}).normalized();
  ExpectNear(brainObj->transform()->forward(), toCar);
  EXPECT_FLOAT_EQ(lens->fieldOfView, 42.f);

  car->transform()->SetPosition({0, 0, 20});
  Frames(1);
  ExpectNear(brainObj->transform()->position(), {0, 4, 12});
}

TEST_F(VirtualCameraTest, DampingLagsBehindAndCloses) {
  GameObject* car = GameObject::Create("car");
  VirtualCamera* v = Cam("v", 11);
  v->follow = car;
  v->followOffset = {};
  v->followDamping = 0.5f;
  Frames(1);  // the first update snaps
  car->transform()->SetPosition({0, 0, 10});
  Frames(1);
  // One frame is 1/60 s against a damping of 0.5, so the camera must have moved, but by less than
  // a tenth of the 10 unit gap.
  const float z1 = brainObj->transform()->position().z;
  EXPECT_GT(z1, 0.f);
  EXPECT_LT(z1, 1.f);
  Frames(300);
  EXPECT_NEAR(brainObj->transform()->position().z, 10.f, 1e-3f);
}

TEST_F(VirtualCameraTest, NoiseWobblesWithinItsAmplitudeAndStopsAtZeroGain) {
  VirtualCamera* v = Cam("v", 11, {0, 5, 0});
  v->noise.amplitudeGain = 2.f;
  v->noise.frequencyGain = 3.f;
  float maxDev = 0.f;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    maxDev = std::max(maxDev, (brainObj->transform()->position() - Vector3{0, 5, 0}).magnitude());
  }
  EXPECT_GT(maxDev, 0.01f);
  // Each channel stays within its amplitude times the gain.
  const Vector3 a = v->noise.positionAmplitude * 2.f;
  // The three axes may peak in the same frame, so the bound is the length of the amplitude vector,
  // not its largest component.
  EXPECT_LE(maxDev, a.magnitude() + 1e-4f);
  // The camera must return exactly to its base position, which fails if wobble from earlier frames
  // builds up in it.
  v->noise.amplitudeGain = 0.f;
  Frames(1);
  ExpectNear(brainObj->transform()->position(), {0, 5, 0});
}

TEST_F(VirtualCameraTest, BlendsBetweenCamerasWhenAskedAndCutsOtherwise) {
  VirtualCamera* a = Cam("a", 11, {0, 0, 0});
  VirtualCamera* b = Cam("b", 10, {10, 0, 0});
  // This frame makes a live while no blend is set, so that the later switch to b has a camera to
  // blend from.
  Frames(1);
  brain->defaultBlend = 1.f;
  b->priority = 12;
  Frames(30);  // half way (ease in-out: the middle is the middle)
  EXPECT_TRUE(brain->isBlending());
  EXPECT_NEAR(brainObj->transform()->position().x, 5.f, 0.3f);
  // 30 + 31 = 61 frames, one more than the 60 that a blend of 1 s takes.
  Frames(31);
  EXPECT_FALSE(brain->isBlending());
  ExpectNear(brainObj->transform()->position(), {10, 0, 0});

  brain->defaultBlend = 0.f;
  a->priority = 13;
  Frames(1);
  ExpectNear(brainObj->transform()->position(), {0, 0, 0});
}

}  // namespace
