// The match camera as a phone player sees it: portrait screen, the start view over the whole pair
// and its chains, and a steady picture of the player's car while the camera follows it.
#include <cmath>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/match/cameras/ObjectTracker.h"
#include "tests/game/camera/CameraFixture.h"

using namespace engine;

namespace {

// The match along z (the match's layout): the player's car at +7 driving to +z with its load
// behind it, the coupled loads around 0, the opponent's load and car towards -z.
constexpr float kPlayerCarZ = 7.f, kLoadOffset = 2.f, kCarHalfLength = 1.2f;
// Start view: high behind the opponent's end, looking up the road over the pair at its middle.
const Vector3 kStartView{0.f, 10.f, -17.f};
const Vector3 kStartLookAt{0.f, 0.f, 1.f};

class MatchFramingTest : public CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    Screen::SetSize(540, 960);
    GameObject* holder = GameObject::Create("GameManager");
    holder->SetActive(false);
    GameManager::Instance = holder->AddComponent<GameManager>();
    cam = GameObject::Create("tractionTracker");
    lens = cam->AddComponent<Camera>();
    tracker = cam->AddComponent<ObjectTracker>();
    car = At("car", {0, 0.5f, kPlayerCarZ});
    camTarget = At("camTarget", {0, 0.5f, 0}, car->transform());
    start = At("tractionCamTs[1]", kStartView);
    start->transform()->SetRotation(Quaternion::LookRotation(kStartLookAt - kStartView));
  }
  void ExpectOnScreen(const Vector3& p, const char* what, float margin = 0.05f) {
    const Vector3 v = lens->WorldToViewportPoint(p);
    EXPECT_GT(v.z, 0.f) << what;
    EXPECT_GT(v.x, margin) << what;
    EXPECT_LT(v.x, 1.f - margin) << what;
    EXPECT_GT(v.y, margin) << what;
    EXPECT_LT(v.y, 1.f - margin) << what;
  }
  GameObject *cam, *car, *camTarget, *start;
  Camera* lens;
  ObjectTracker* tracker;
};

TEST_F(MatchFramingTest, StartViewShowsBothCarsTheLoadsTheChainsAndTheFinish) {
  tracker->targetObj = camTarget;
  tracker->GoToStartPos(start);
  Frames(100);
  ExpectNear(cam->transform()->position(), kStartView, 1e-3f);
  const float z[] = {kPlayerCarZ + kCarHalfLength,  kPlayerCarZ - kCarHalfLength, kLoadOffset, 0.f, -kLoadOffset,
                     -kPlayerCarZ + kCarHalfLength, -kPlayerCarZ - kCarHalfLength};
  for (float zi : z)
    for (float x : {-1.f, 1.f}) ExpectOnScreen({x, 0.f, zi}, "pair");
  ExpectOnScreen({0, 1.6f, kPlayerCarZ}, "player car roof");
  ExpectOnScreen({0, 0.f, 34.f}, "finish line");
  // The road runs up the screen: the player's car above the opponent's, near the middle column.
  const Vector3 player = lens->WorldToViewportPoint({0, 0.5f, kPlayerCarZ});
  const Vector3 ai = lens->WorldToViewportPoint({0, 0.5f, -kPlayerCarZ});
  EXPECT_GT(player.y, ai.y + 0.2f);
  EXPECT_NEAR(player.x, 0.5f, 0.01f);
}

// Moves the car along +z on the physics step, like the rigid body does.
class Driver : public Component {
 public:
  float speed = 6.f;
  void FixedUpdate() override {
    Vector3 p = transform()->position();
    p.z += speed * Time::fixedDeltaTime;
    transform()->SetPosition(p);
  }
};

TEST_F(MatchFramingTest, FollowingKeepsTheCarSteadyOnScreenAtSixtyFramesOverFiftySteps) {
  tracker->targetObj = camTarget;
  tracker->GoToStartPos(start);
  Frames(100);
  ASSERT_TRUE(tracker->isTrackingEnabled);
  car->AddComponent<Driver>();
  tracker->trackSpeed = 4.f;
  // The car's place on screen drifts one way while the camera catches up, never back and forth.
  float last = lens->WorldToViewportPoint(car->transform()->position()).y;
  float lastDelta = 0.f;
  int reversals = 0;
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    const Vector3 v = lens->WorldToViewportPoint(car->transform()->position());
    ASSERT_GT(v.y, 0.05f);
    ASSERT_LT(v.y, 0.95f);
    const float d = v.y - last;
    if (std::fabs(d) > 1e-6f && std::fabs(lastDelta) > 1e-6f && (d > 0) != (lastDelta > 0)) ++reversals;
    if (std::fabs(d) > 1e-6f) lastDelta = d;
    last = v.y;
  }
  EXPECT_EQ(reversals, 0);
  // After the catch-up the camera trails at a steady distance: the car stands still on screen.
  const float y0 = lens->WorldToViewportPoint(car->transform()->position()).y;
  Frames(7);
  EXPECT_NEAR(lens->WorldToViewportPoint(car->transform()->position()).y, y0, 1e-3f);
}

}  // namespace
