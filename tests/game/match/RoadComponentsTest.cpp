// The road's small components on the physics world: the contact relay, the swipe reader and the
// wheel tracks.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/match/road/CollidableObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Physics.h"
#include "engine/rope/RopeSolver.h"
#include "game/match/SwipeManager.h"
#include "game/match/TouchInput.h"
#include "game/match/cars/WheelTrack.h"

using namespace engine;

namespace {
// A bare engine without the game scene. The swipe event is static and outlives each test, and
// subscribers here capture locals by reference, so it is cleared both before and after.
class Road : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    TouchInput::Reset();
    SwipeManager::OnSwipeExecute.Clear();
  }
  void TearDown() override {
    Engine::Reset();
    TouchInput::Reset();
    SwipeManager::OnSwipeExecute.Clear();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Tick(1.0 / 60.0);
  }
};
}  // namespace

TEST_F(Road, RelayKeepsTheTouchedObjectUntilItLeaves) {
  World::BeginBuild();
  GameObject* gate = GameObject::Create("gate");
  gate->transform()->SetPosition({0, 1, 5});
  // The mover's front face is 4.25 units from the gate, about 0.85 s or 51 frames at 5 units a
  // second, which fits the 60 frames of the loop below.
  BoxCollider::Add(gate, {4, 2, 0.5f}, {}, true);
  GameObject* mover = GameObject::Create("mover");
  mover->transform()->SetPosition({0, 1, 0});
  auto* rb = mover->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetMass(10.f);
  BoxCollider::Add(mover, {1, 1, 1});
  auto* relay = mover->AddComponent<CollidableObject>();
  int entries = 0;
  // The relay stores the touched object before it calls its listeners, so a listener may read
  // CollidedObject straight away.
  relay->triggerEnterEvent.push_back([&](CollidableObject* co) {
    ++entries;
    EXPECT_EQ(co->CollidedObject.get(), gate);
  });
  World::EndBuild();
  Frames(1);
  rb->SetVelocity({0, 0, 5});
  for (int i = 0; i < 60 && entries == 0; ++i) Frames(1);
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(relay->CollidedObject.get(), gate);
  Frames(60);  // through and out
  // Staying inside the gate must not count as another entry; leaving it clears the stored object.
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(relay->CollidedObject.get(), nullptr);
}

TEST_F(Road, SwipeFiresOncePerReleaseAtItsThreshold) {
  TouchInput::SetScreenSize({540, 960});
  // The cases fit a threshold of screen width divided by sensitivity: 540 / 2 = 270, which a drag
  // of exactly 270 reaches, and 540 / 1.5 = 360, which it does not. The sign of the drag gives
  // only the direction, so -300 fires with -1.
  struct Case {
    float sensitivity, dragX;
    bool fires;
  } cases[] = {{2.f, 270.f, true}, {1.5f, 270.f, false}, {2.f, -300.f, true}};
  for (auto c : cases) {
    World::BeginBuild();
    GameObject* go = GameObject::Create("swipe");
    auto* sm = go->AddComponent<SwipeManager>();
    World::EndBuild();
    sm->SetSwipe(SwipeType::HORIZONTAL, c.sensitivity);
    float dir = 0.f;
    int fired = 0;
    SwipeManager::OnSwipeExecute.Add([&](float d) {
      dir = d;
      ++fired;
    });
    TouchInput::SetPointer(true, {100, 400});
    // A frame has to run between the two pointer positions, or the reader would never see where
    // the drag began.
    Frames(1);
    TouchInput::SetPointer(true, {100 + c.dragX, 400});
    Frames(1);
    EXPECT_EQ(fired, c.fires ? 1 : 0) << c.sensitivity << " " << c.dragX;
    if (c.fires) {
      EXPECT_EQ(dir, c.dragX > 0 ? 1.f : -1.f);
    }
    // A second swipe needs Release first.
    TouchInput::SetPointer(false);
    Frames(1);
    TouchInput::SetPointer(true, {100, 400});
    Frames(1);
    TouchInput::SetPointer(true, {100 + c.dragX, 400});
    Frames(1);
    // Lifting the pointer does not re-arm the reader: the same drag once more leaves the count as
    // it was.
    EXPECT_EQ(fired, c.fires ? 1 : 0);
    TouchInput::SetPointer(false);
    Frames(1);
    // The old reader has to be gone before the next case builds its own, or two readers could
    // report one drag.
    Destroy(go);
    Frames(1);
    // The subscriber refers to dir and fired, which end with this pass of the loop.
    SwipeManager::OnSwipeExecute.Clear();
  }
}

TEST_F(Road, SubscribersThatJoinedBeforeTheReaderWokeStay) {
  int fired = 0;
  // Subscribes before the component exists, so a reader that cleared the static event on waking
  // would lose this listener and the count would stay 0.
  SwipeManager::OnSwipeExecute.Add([&](float) { ++fired; });
  World::BeginBuild();
  GameObject::Create("swipe")->AddComponent<SwipeManager>();
  World::EndBuild();
  TouchInput::SetPointer(true, {0, 0});
  Frames(1);
  TouchInput::SetPointer(true, {400, 0});
  Frames(1);
  EXPECT_EQ(fired, 1);
}

TEST_F(Road, WheelTrackOnAThemeWithoutParticlesDrivesOn) {
  World::BeginBuild();
  GameObject* ground = GameObject::Create("ground");
  ground->SetLayer(8);
  ground->SetTag("TrackableGround");
  // The box is 1 high and its centre lies 0.5 down, which puts its top at y = 0, just under the
  // wheels at 0.3.
  BoxCollider::Add(ground, {20, 1, 20}, {0, -0.5f, 0});
  GameObject* car = GameObject::Create("car");
  auto* track = car->AddComponent<WheelTrack>();
  for (int i = 0; i < 4; ++i) {
    GameObject* w = GameObject::Create("wheel", car->transform());
    // Wheels 0 and 1 are the front pair at z = 1, 2 and 3 the rear pair; even numbers sit at x =
    // -1.
    w->transform()->SetLocalPosition({i % 2 ? 1.f : -1.f, 0.3f, i < 2 ? 1.f : -1.f});
    track->wheels.emplace_back(w);
  }
  World::EndBuild();
  Frames(3);  // no particle instances exist: nothing to move, no fault
  EXPECT_TRUE(track->spawnedParticles.empty());
  car->transform()->SetPosition({0, 5, 0});  // off the ground: the rear wheels' "no hit" branch
  Frames(2);
  // Theme numbers do not map to particle indices by a fixed offset: 1 gives 0, 3 gives 1 and 4
  // gives 2. Theme 0 has no particle and gives -1, which must not be used as an index.
  EXPECT_EQ(WheelTrack::ParticleForTheme(1), 0);
  EXPECT_EQ(WheelTrack::ParticleForTheme(4), 2);
  EXPECT_EQ(WheelTrack::ParticleForTheme(3), 1);
  EXPECT_EQ(WheelTrack::ParticleForTheme(0), -1);
}
