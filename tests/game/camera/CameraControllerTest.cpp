/*
 * Checks that CameraController selects among three virtual cameras through their priorities, aims
 * them at a target and shakes one for a set time. The fixture builds the controller's rig and a
 * separate CameraBrain, whose live camera and position show the outcome. Priorities and noise
 * gains can be read right after a call, while the brain needs a frame to follow.
 */
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/match/cameras/CameraController.h"
#include "tests/game/camera/CameraFixture.h"

using namespace engine;

namespace {

class CameraControllerTest : public CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    GameObject* rig = GameObject::Create("CameraController");
    // The rig stays inactive until its cameras and offsets are filled in, so that the controller
    // wakes with complete lists.
    rig->SetActive(false);
    controller = rig->AddComponent<CameraController>();
    for (int i = 0; i < 3; ++i) {
      auto* c =
          GameObject::Create("_cameras[" + std::to_string(i) + "]", rig->transform())->AddComponent<VirtualCamera>();
      controller->_cameras.emplace_back(c);
      // Each camera gets its own offset, so a mix-up shows: camera 1 has (0, 4, -7) and camera 2
      // has (0, 5, -8).
      controller->_cameraOffsets.push_back({0.f, 3.f + static_cast<float>(i), -6.f - static_cast<float>(i)});
    }
    brain = GameObject::Create("MainCamera")->AddComponent<CameraBrain>();
    rig->SetActive(true);
  }
  VirtualCamera* Cam(int i) const { return controller->_cameras[static_cast<size_t>(i)].get(); }
  CameraController* controller;
  CameraBrain* brain;
};

TEST_F(CameraControllerTest, WakeGivesOffsetsAndChangeCameraPicksTheLiveOne) {
  EXPECT_EQ(CameraController::Instance.get(), controller);
  ExpectNear(Cam(2)->followOffset, {0, 5, -8});
  ASSERT_NE(controller->noise(), nullptr);
  EXPECT_EQ(controller->noise(), &Cam(1)->noise);

  controller->ChangeCamera(1);
  EXPECT_EQ(Cam(0)->priority, 10);
  EXPECT_EQ(Cam(1)->priority, 11);
  EXPECT_EQ(Cam(2)->priority, 10);
  Frames(1);
  EXPECT_EQ(brain->liveCamera(), Cam(1));
  controller->CallFinishCamera();
  Frames(1);
  // Priority 12 beats the 11 that ChangeCamera(1) left on camera 1, so the finish camera wins
  // without resetting the others.
  EXPECT_EQ(Cam(2)->priority, 12);
  EXPECT_EQ(brain->liveCamera(), Cam(2));
  controller->ChangeCamera(7);  // no such camera: all back to 10, logged
  EXPECT_EQ(Cam(2)->priority, 10);
  EXPECT_FALSE(warnings.empty());
}

TEST_F(CameraControllerTest, TargetIsFollowedAndLookedAtUntilCleared) {
  GameObject* car = At("car", {0, 0, 20});
  controller->SetTargetObject(car);
  controller->ChangeCamera(1);
  Frames(1);
  // The car at z = 20 plus camera 1's offset (0, 4, -7).
  ExpectNear(brain->transform()->position(), {0, 4, 13});
  ExpectNear(brain->transform()->forward(), (Vector3{0, 0, 20} - Vector3{0, 4, 13}).normalized());
  controller->SetTargetObject(nullptr);  // the runner rope was cut: the cameras stay where they are
  car->transform()->SetPosition({0, 0, 40});
  Frames(1);
  ExpectNear(brain->transform()->position(), {0, 4, 13});
}

TEST_F(CameraControllerTest, ShakeEndsAfterItsDurationInScaledTime) {
  controller->ShakeCamera(1.f, 2.f, 3.f);
  EXPECT_FLOAT_EQ(controller->noise()->amplitudeGain, 2.f);
  EXPECT_FLOAT_EQ(controller->noise()->frequencyGain, 3.f);
  Time::timeScale = 0.5f;
  Seconds(1.5);  // 0.75 s scaled
  EXPECT_FLOAT_EQ(controller->noise()->amplitudeGain, 2.f);
  // Adds 0.3 s scaled, 1.05 s in all, just past the duration of 1 s.
  Seconds(0.6);
  EXPECT_FLOAT_EQ(controller->noise()->amplitudeGain, 0.f);
  // Only the amplitude is cleared at the end; the frequency gain keeps its last value.
  EXPECT_FLOAT_EQ(controller->noise()->frequencyGain, 3.f);
  Time::timeScale = 1.f;
}

}  // namespace
