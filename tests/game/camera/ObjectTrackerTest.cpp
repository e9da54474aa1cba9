#include "engine/core/Quaternion.h"
#include "game/core/GameManager.h"
#include "game/match/cameras/CustomCameraSettings.h"
#include "game/match/cameras/ObjectTracker.h"
#include "game/match/cameras/OrbitScriptForBodyGuard.h"
#include "tests/game/camera/CameraFixture.h"

using namespace engine;

namespace {

class ObjectTrackerTest : public CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    rig = GameObject::Create("tractionCamera");
    rig->transform()->SetPosition({0, 0, 5});  // the anchors' parent sits where the rig does
    anchors = GameObject::Create("CameraAnchors");
    anchors->transform()->SetPosition({0, 0, 5});
    cam = GameObject::Create("tractionTracker", rig->transform());
    tracker = cam->AddComponent<ObjectTracker>();
    car = At("car", {0, 0, 7});
    camTarget = At("camTarget", {0, 1, 0}, car->transform());
  }
  // A game manager that never wakes: only its level flags are read.
  GameManager* Manager(bool chest) {
    GameObject* holder = GameObject::Create("GameManager");
    holder->SetActive(false);
    auto* gm = holder->AddComponent<GameManager>();
    gm->isChestLevel = chest;
    GameManager::Instance = gm;
    return gm;
  }
  GameObject* Anchor(const char* name, Vector3 local, Vector3 euler) {
    GameObject* a = At(name, local, anchors->transform());
    a->transform()->SetLocalEulerAngles(euler);
    return a;
  }
  // Physics steps of the default 0.02 s (a frame of exactly one step each).
  static void Steps(int n) { Frames(n, 0.02); }

  GameObject *rig, *anchors, *cam, *car, *camTarget;
  ObjectTracker* tracker;
};

TEST_F(ObjectTrackerTest, WithoutATargetOrWithTrackingOffTheCameraStaysPut) {
  cam->transform()->SetPosition({1, 8, -6});
  tracker->isTrackingEnabled = true;
  tracker->followDistance = {0, 0, -12};
  Steps(100);
  ExpectNear(cam->transform()->position(), {1, 8, -6});
  tracker->GoToTarget();
  Steps(100);
  ExpectNear(cam->transform()->position(), {1, 8, -6});

  tracker->targetObj = camTarget;
  tracker->isTrackingEnabled = false;
  Steps(100);
  ExpectNear(cam->transform()->position(), {1, 8, -6});
}

TEST_F(ObjectTrackerTest, ChestLevelRestsAtTheChestAnchorAndStartsFollowingWhereItStands) {
  GameObject* resting = Anchor("tractionCamTs[0]", {0, 6, -12}, {20, 0, 0});
  GameObject* chest = At("chestCamTs", {-3, 5, 2});
  chest->transform()->SetEulerAngles({35, 90, 0});
  tracker->chestCamTs = chest;
  tracker->targetObj = camTarget;

  Manager(false);
  tracker->SetDefaultPlacement(resting);
  ExpectNear(cam->transform()->localPosition(), {0, 6, -12});  // the anchor's local pose
  EXPECT_LT(Quaternion::Angle(cam->transform()->localRotation(), resting->transform()->localRotation()), 0.01f);

  Manager(true);
  tracker->SetDefaultPlacement(resting);  // whatever anchor is passed
  ExpectNear(cam->transform()->position(), {-3, 5, 2});
  EXPECT_LT(Quaternion::Angle(cam->transform()->rotation(), chest->transform()->rotation()), 0.01f);

  tracker->GoToStartPos(resting);
  EXPECT_FALSE(tracker->isGliding());
  EXPECT_TRUE(tracker->isTrackingEnabled);
  ExpectNear(tracker->followDistance, Vector3{-3, 5, 2} - Vector3{0, 1, 7});
  Steps(10);
  ExpectNear(cam->transform()->position(), {-3, 5, 2});  // the car has not moved: nothing to follow
}

TEST_F(ObjectTrackerTest, StartGlideTakesOneAndAHalfPhysicsSecondsThenFollowsAlongTheRoad) {
  Manager(false);
  GameObject* resting = Anchor("tractionCamTs[0]", {0, 6, -12}, {20, 0, 0});
  GameObject* start = Anchor("tractionCamTs[1]", {6, 9, -4}, {30, -40, 0});
  tracker->targetObj = camTarget;
  tracker->SetDefaultPlacement(resting);
  tracker->GoToStartPos(start);
  // The glide runs on the physics update: at a fifth of the speed it takes five times the frames.
  Time::timeScale = 0.2f;
  Frames(70, 0.1);  // 7 s of frames = 1.4 s of physics
  EXPECT_TRUE(tracker->isGliding());
  EXPECT_FALSE(tracker->isTrackingEnabled);
  Frames(6, 0.1);
  Time::timeScale = 1.f;
  EXPECT_FALSE(tracker->isGliding());
  ExpectNear(cam->transform()->localPosition(), {6, 9, -4});
  EXPECT_LT(Quaternion::Angle(cam->transform()->localRotation(), start->transform()->localRotation()), 0.05f);
  EXPECT_TRUE(tracker->isTrackingEnabled);
  const Vector3 camPos = cam->transform()->position();
  ExpectNear(tracker->followDistance, camPos - camTarget->transform()->position());

  // Follow: only z moves, by the fraction dt × trackSpeed of the gap each physics step.
  tracker->trackSpeed = 5.f;
  car->transform()->SetPosition({2, 0, 17});  // 10 units further and sideways
  Steps(1);
  const float goalZ = 17.f + tracker->followDistance.z;
  EXPECT_NEAR(cam->transform()->position().z, camPos.z + (goalZ - camPos.z) * 0.1f, 1e-4f);
  EXPECT_FLOAT_EQ(cam->transform()->position().x, camPos.x);
  EXPECT_FLOAT_EQ(cam->transform()->position().y, camPos.y);
  Steps(400);
  EXPECT_NEAR(cam->transform()->position().z, goalZ, 1e-3f);

  // Fixed tracking: straight over the target's x and z.
  tracker->isTrackingFixed = true;
  Steps(1);
  ExpectNear(cam->transform()->position(), {2, camPos.y, 17});
}

TEST_F(ObjectTrackerTest, BattleGlideEndsAtTheCarsCameraTargetWhereverTheAnchorPoints) {
  Manager(false);
  GameObject* start = Anchor("tractionCamTs[1]", {6, 9, -4}, {30, -40, 0});
  // In the battle race the camera target is detached from the car and stands in the world.
  camTarget->transform()->SetParent(nullptr, true);
  camTarget->transform()->SetPosition({-2, 4, 1});
  camTarget->transform()->SetEulerAngles({15, 10, 0});
  tracker->targetObj = camTarget;
  tracker->_battleEventMode = true;
  tracker->_battleEventFollowingSpeed = 0.f;  // hold still after the glide
  tracker->GoToStartPos(start);
  Steps(80);
  ExpectNear(cam->transform()->localPosition(), {-2, 4, 1});
  EXPECT_LT(Quaternion::Angle(cam->transform()->localRotation(), camTarget->transform()->localRotation()), 0.05f);
  EXPECT_TRUE(tracker->isTrackingEnabled);
  ExpectNear(tracker->_battleEventDefaultAngle, cam->transform()->localEulerAngles(), 1e-3f);

  // Following in the battle mode: towards the target's parent plus the offset.
  camTarget->transform()->SetParent(car->transform(), true);
  tracker->_battleEventOffset = {0, 3, -6};
  tracker->_battleEventFollowingSpeed = 50.f;  // the whole gap in one step
  Steps(1);
  ExpectNear(cam->transform()->position(), Vector3{0, 0, 7} + Vector3{0, 3, -6});
}

TEST_F(ObjectTrackerTest, FollowSpeedGrowsWithFullGasAndStaysBetweenTwoAndSix) {
  struct Case {
    float start, gas, v, dt, want;
  };
  const Case cases[] = {
      {2.f, 1.f, 7.f, 0.1f, 2.1f},    // full gas forward: + |v| dt / 7
      {5.95f, 1.f, 70.f, 0.1f, 6.f},  // capped at 6
      {2.05f, 0.f, 70.f, 0.1f, 2.f},  // no gas: slows, floored at 2
      {4.f, 1.f, -7.f, 0.1f, 3.9f},   // dragged back: slows by |v|
      {4.f, 0.5f, 7.f, 0.1f, 3.9f},   // partial gas counts as none
      {9.f, 1.f, 0.f, 0.1f, 6.f},     // out of range from outside: clamped
      {1.f, 0.f, 0.f, 0.1f, 2.f},
  };
  for (const Case& c : cases) {
    tracker->trackSpeed = c.start;
    tracker->AdjustTrackSpeed(c.gas, c.v, c.dt);
    EXPECT_NEAR(tracker->trackSpeed, c.want, 1e-5f) << c.start << " gas " << c.gas << " v " << c.v;
  }
}

TEST_F(ObjectTrackerTest, ValentinesDayAndLevelEndViewsFollowWithTheirOffset) {
  GameManager* gm = Manager(false);
  for (int i = 0; i < 9; ++i)
    gm->tractionCamTs.emplace_back(Anchor(("a" + std::to_string(i)).c_str(), {0, 5, -10}, {25, 0, 0}));
  tracker->targetObj = camTarget;
  tracker->_offsetValentinesDayCamera = {0, 3, -5};
  tracker->SetCameraForValentinesDay({1.8f, 1, 40});
  ExpectNear(cam->transform()->localPosition(), {1.8f, 4, 35});
  EXPECT_LT(Quaternion::Angle(cam->transform()->localRotation(), gm->tractionCamTs[8]->transform()->localRotation()),
            0.01f);
  EXPECT_TRUE(tracker->isTrackingEnabled);
  tracker->trackSpeed = 50.f;  // the whole gap in one step
  Steps(1);
  ExpectNear(cam->transform()->position(), camTarget->transform()->position() + Vector3{0, 3, -5});

  // The toy-car level end: anchor 8 comes to the car's z and the glide ends in the level-end view.
  tracker->_isReadyForToyLevelEnd = false;
  tracker->isTrackingEnabled = false;
  GameObject* solver = GameObject::Create("ropeSolver");
  tracker->ropeSolver = solver;
  tracker->ReadyForLevelEndCamera();
  EXPECT_FLOAT_EQ(gm->tractionCamTs[8]->transform()->position().z, 7.f);  // the car's z
  Steps(80);
  EXPECT_FALSE(solver->activeSelf());
  ExpectNear(tracker->_OffsetForLevelEndV2, {0, 2.5f, -4});
  ExpectNear(tracker->followDistance, {0, 0, -3});
}

TEST_F(ObjectTrackerTest, OrbitTakesOverAtTheWallsAndStopsBelowItsAngleLimit) {
  auto* settings = GameObject::Create("CustomCameraSettings")->AddComponent<CustomCameraSettings>();
  settings->_axesForHorizontal = 0.5f;
  settings->_axesForSemiMajor = 2.f;
  car->SetTag("Player");
  auto* orbit = cam->AddComponent<OrbitScriptForBodyGuard>();
  orbit->SetEnabled(false);
  orbit->_isHorizontal = true;
  orbit->_alpha = 40.f;
  orbit->_alphaIncrement = 10.f;
  orbit->_angleLimit = 15.f;
  Frames(1);
  tracker->targetObj = camTarget;
  tracker->isTrackingEnabled = true;
  cam->transform()->SetPosition({0, 7, -3});  // dz = -10 from the car

  tracker->DisableCameraFollow();
  EXPECT_FALSE(tracker->enabled());
  EXPECT_TRUE(orbit->enabled());
  EXPECT_FLOAT_EQ(orbit->_axesMultiplierforHorizontal, 0.5f);
  Steps(1);  // first frame: the axes from the distance, then the first orbit step
  EXPECT_FLOAT_EQ(orbit->_semiMinorAxis, -5.f);
  EXPECT_FLOAT_EQ(orbit->_semiMajorAxis, -20.f);
  const float x = -20.f * std::cos(0.005f * 40.f), y = -5.f * std::sin(0.005f * 40.f);
  ExpectNear(cam->transform()->position(), {0 + y, 7, 7 + x});
  ExpectNear(cam->transform()->forward(), (Vector3{0, 0, 7} - cam->transform()->position()).normalized());
  // 30, 20, then below 15: it switches itself off and the camera stays where it was.
  Steps(2);
  EXPECT_FLOAT_EQ(orbit->_alpha, 10.f);
  const Vector3 last = cam->transform()->position();
  Steps(1);
  EXPECT_FALSE(orbit->enabled());
  Steps(5);
  ExpectNear(cam->transform()->position(), last);
}

}  // namespace
