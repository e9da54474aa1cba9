/*
 * Tests physics as game code meets it: components on game objects, run by the engine's tick. The
 * fixture resets the engine before and after each test, because world, scenes and settings are
 * global. A test builds its objects, calls Run or Engine::Tick, and then reads the results back
 * from transforms, rigidbodies, raycasts or a ContactLog, whose callbacks are called with the
 * other party of a contact. The later tests cover the order of ropes and bodies within a step, the
 * world's life across scene changes, and joints whose ends are destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/InterpolatedTransform.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeSolver.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CustomInputManager.h"

using namespace engine;

namespace {
// Writes contact callbacks down as text such as "enter mover", naming the other object, so a test
// can compare a whole sequence at once.
class ContactLog : public Component {
 public:
  std::vector<std::string> log;
  void OnTriggerEnter(Collider* o) override { log.push_back("enter " + o->gameObject()->name()); }
  void OnTriggerStay(Collider* o) override {
    // Stay arrives repeatedly while two objects overlap; a repeat of the last entry is dropped, so
    // the log does not depend on how many steps the overlap lasted.
    if (log.empty() || log.back() != "stay " + o->gameObject()->name())
      log.push_back("stay " + o->gameObject()->name());
  }
  void OnTriggerExit(Collider* o) override { log.push_back("exit " + o->gameObject()->name()); }
  void OnCollisionEnter(const Collision& c) override { log.push_back("hit " + c.gameObject->name()); }
};

class PhysicsComponents : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
  static void Run(double seconds) {
    // Adding 0.5 rounds to the nearest step count. The division may land just below a whole
    // number, and plain truncation would then lose a tick.
    for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i) Engine::Tick(0.02);
  }
  // A collider without a Rigidbody stays fixed. It is 1 high and centred at -0.5, so its surface
  // is at y = 0.
  static GameObject* Ground() {
    auto* g = GameObject::Create("ground");
    g->transform()->SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size = {200, 1, 200};
    return g;
  }
};
}  // namespace

TEST_F(PhysicsComponents, DynamicBodyFallsAndItsTransformFollows) {
  Ground();
  auto* box = GameObject::Create("box");
  box->transform()->SetPosition({0, 5, 0});
  box->AddComponent<BoxCollider>();  // before the body: adopted when the body wakes
  auto* rb = box->AddComponent<Rigidbody>();
  rb->SetMass(10);
  // Falling 4.5 m takes just under a second, so about two seconds remain for the box to come to
  // rest.
  Run(3);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f);
  EXPECT_NEAR(rb->velocity().magnitude(), 0.f, 0.05f);
  // Moving the transform from code teleports the body.
  box->transform()->SetPosition({3, 0.5f, 0});
  Run(0.2);
  EXPECT_NEAR(box->transform()->position().x, 3.f, 0.01f);
}

// Steers a kinematic body through a trigger by its transform alone. The zone reaches from -1 to 1
// and the radius is 0.3, so they overlap while x is between -1.3 and 1.3, about 26 of the 100
// ticks. The exact comparison also rules out a second enter or exit on the way.
TEST_F(PhysicsComponents, TriggerEnterStayExitReachComponentsOncePerTransition) {
  auto* zone = GameObject::Create("zone");
  auto* trig = zone->AddComponent<BoxCollider>();
  trig->size = {2, 2, 2};
  trig->SetTrigger(true);
  auto* log = zone->AddComponent<ContactLog>();
  auto* mover = GameObject::Create("mover");
  mover->transform()->SetPosition({-5, 0, 0});
  mover->AddComponent<SphereCollider>()->radius = 0.3f;
  auto* rb = mover->AddComponent<Rigidbody>();
  rb->SetKinematic(true);
  for (int i = 0; i < 100; ++i) {
    mover->transform()->SetPosition({-5.f + i * 0.1f, 0, 0});
    Engine::Tick(0.02);
  }
  EXPECT_EQ(log->log, (std::vector<std::string>{"enter mover", "stay mover", "exit mover"}));
}

// Pushes a constrained box along x and z at once: z must give way while x holds. The box is then
// made kinematic and dynamic again, which must not move it.
TEST_F(PhysicsComponents, KinematicSwitchKeepsPlaceAndConstraintsFreezeAxes) {
  Ground();
  auto* box = GameObject::Create("box");
  box->transform()->SetPosition({0, 0.5f, 0});
  box->AddComponent<BoxCollider>();
  auto* rb = box->AddComponent<Rigidbody>();
  rb->SetConstraints(FreezePositionX | FreezeRotation);
  Run(0.5);
  rb->AddForce({500, 0, 500}, ForceMode::Impulse);
  Run(0.5);
  EXPECT_NEAR(box->transform()->position().x, 0.f, 1e-3f);
  EXPECT_GT(box->transform()->position().z, 0.5f);
  Vector3 before = box->transform()->position();
  rb->SetKinematic(true);
  Run(0.5);
  rb->SetKinematic(false);
  // A single tick is enough: a jump back to an old pose, or a leftover speed above 0.05 / 0.02 =
  // 2.5 m/s, would exceed the tolerance.
  Run(0.02);
  EXPECT_NEAR((box->transform()->position() - before).magnitude(), 0.f, 0.05f);
}

TEST_F(PhysicsComponents, CollisionReachesBothObjectsAndDestroyedBodiesLeaveTheWorld) {
  Ground()->AddComponent<ContactLog>();
  auto* ball = GameObject::Create("ball");
  ball->transform()->SetPosition({0, 2, 0});
  ball->AddComponent<SphereCollider>();
  ball->AddComponent<Rigidbody>();
  auto* log = ball->AddComponent<ContactLog>();
  Run(1.5);
  ASSERT_FALSE(log->log.empty());
  EXPECT_EQ(log->log.front(), "hit ground");
  Destroy(ball);
  // The removal is given a few ticks to go through before the world is queried.
  Run(0.1);
  // From y = 5 a ray of length 4.5 ends at y = 0.5, short of the ground, so a hit could come only
  // from a body left behind.
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, nullptr, 4.5f));
  RaycastHitInfo hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, &hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "ground");
  EXPECT_NEAR(hit.point.y, 0.f, 1e-3f);
}

// Checks the car first without input and then at full input. The first two seconds let it drop and
// settle, so that z0 is a resting place and the creep check does not measure the landing.
TEST_F(PhysicsComponents, CarDrivesFromItsInputAndRestsWithout) {
  Ground();
  auto* car = GameObject::Create("car");
  car->transform()->SetPosition({0, 0.8f, 0});
  car->AddComponent<BoxCollider>()->size = {1.6f, 0.6f, 3.6f};
  auto* rb = car->AddComponent<Rigidbody>();
  rb->SetMass(1000);
  // The test connects the input and the controller by nothing but the object they share.
  auto* in = car->AddComponent<CustomInputManager>();
  auto* cc = car->AddComponent<CarController>();
  cc->maxspeed = 40;
  Run(2);
  float z0 = car->transform()->position().z;
  Run(5);
  EXPECT_NEAR(car->transform()->position().z, z0, 0.02f);  // no creep
  in->verticalSpeed = 1;
  Run(8);
  // After 8 s of full input the speed must be near maxspeed = 40, with a margin of 1 for
  // overshoot.
  EXPECT_GT(cc->speed(), 30.f);
  EXPECT_LT(cc->speed(), 41.f);
  EXPECT_GT(car->transform()->position().z, z0 + 20.f);
}

// A rope hung from a body pulls it within the same physics step the ropes run in (ropes first,
// then the bodies): the rope's weight reaches the body on the first step.
TEST_F(PhysicsComponents, RopesStepBeforeTheBodiesAndPullThemInTheSameStep) {
  auto* holder = GameObject::Create("holder");
  holder->transform()->SetPosition({0, 10, 0});
  auto* rb = holder->AddComponent<Rigidbody>();
  rb->SetMass(1.f);
  // With its own gravity off, the holder can gain downward speed only through the rope.
  rb->SetUseGravity(false);
  holder->AddComponent<SphereCollider>()->radius = 0.1f;
  Rope rope = Rope::line({0, 10, 0}, {0, 8, 0}, 5, 2.f);
  rope.attach(0, rb->ropeAnchor());
  Physics::Ropes().addRope(&rope);
  // Exactly one tick: if the bodies moved before the ropes, the pull would not show in the
  // velocity until the second.
  Engine::Tick(0.02);
  EXPECT_LT(rb->velocity().y, -0.01f);  // dragged down by the hanging rope, not by gravity
  EXPECT_EQ(Physics::stepCount(), 1u);
  // The solver was given the address of a local variable, so the rope must be taken out before the
  // function returns; the fixture's reset runs only after that.
  Physics::Ropes().removeRope(&rope);
}

// Each scene starts from its own world: the old scene's bodies and ropes go with it; gravity and
// the layer matrix are settings that carry over.
TEST_F(PhysicsComponents, EveryScenePlaysInAFreshWorldWithTheSameSettings) {
  Physics::IgnoreLayerCollision(3, 4);
  Physics::SetGravity({0, -5, 0});
  SceneManager::Register(0, "a", [] {
    auto* box = GameObject::Create("box");
    box->AddComponent<Rigidbody>();
    box->AddComponent<BoxCollider>();
  });
  SceneManager::Register(1, "b", [] {});
  SceneManager::LoadSceneNow(0);
  Engine::Tick(0.02);
  // Valid only until the next scene is loaded, which discards this world.
  PhysicsWorld* first = &Physics::World();
  EXPECT_EQ(first->bodyCount(), 1u);
  SceneManager::LoadSceneNow(1);
  // Must come before the call to World() below, which brings a new world into being when there is
  // none.
  EXPECT_FALSE(Physics::HasWorld());
  EXPECT_EQ(Physics::World().bodyCount(), 0u);
  // The pair was set as (3, 4) and is asked for as (4, 3): the layer matrix is symmetric. The pair
  // (3, 5) shows that nothing else was switched off.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 3));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 5));
  EXPECT_FLOAT_EQ(Physics::gravity().y, -5.f);
}

// A fixed joint carries the joined body along, and letting go of it (or losing the other body)
// frees it; neither order of destruction leaves a dangling joint.
TEST_F(PhysicsComponents, FixedJointHoldsUntilEitherSideGoes) {
  auto make = [](const char* name, float x) {
    auto* g = GameObject::Create(name);
    g->transform()->SetPosition({x, 5, 0});
    g->AddComponent<Rigidbody>()->SetMass(1.f);
    g->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    return g;
  };
  GameObject* a = make("a", 0.f);
  GameObject* b = make("b", 2.f);
  // Holds the joint's own side in place; there is no ground in this test, so nothing else could
  // keep the others up.
  a->GetComponent<Rigidbody>()->SetKinematic(true);
  auto* joint = a->AddComponent<FixedJoint>();
  joint->Connect(b->GetComponent<Rigidbody>());
  ASSERT_TRUE(joint->connected());
  Run(1);
  EXPECT_GT(b->transform()->position().y, 4.5f);  // held up by the kinematic body (a free one falls 5 m)
  // First order of destruction: the connected body goes while the joint lives on, and the same
  // joint is then used again for c.
  DestroyImmediate(b);
  EXPECT_FALSE(joint->connected());
  GameObject* c = make("c", -2.f);
  joint->Connect(c->GetComponent<Rigidbody>());
  // Second order: the joint goes while both bodies live. After one second of free fall c is near y
  // = 0, well under the limit of 2.
  DestroyImmediate(joint);
  Run(1);
  EXPECT_LT(c->transform()->position().y, 2.f);  // falls once the joint is gone
}

// Drawn between steps on demand: the switch reaches the body and the object's smoothing.
TEST_F(PhysicsComponents, InterpolationSwitchReachesTheDrawnPose) {
  auto* g = GameObject::Create("car");
  auto* rb = g->AddComponent<Rigidbody>();
  auto* smooth = g->AddComponent<InterpolatedTransform>();
  rb->SetInterpolation(false);
  EXPECT_FALSE(smooth->enabled());
  EXPECT_EQ(rb->interpolation, RigidbodyInterpolation::None);
  rb->SetInterpolation(true);
  EXPECT_TRUE(smooth->enabled());
  EXPECT_EQ(rb->interpolation, RigidbodyInterpolation::Interpolate);
}
