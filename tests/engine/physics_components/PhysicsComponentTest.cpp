#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/CustomInputManager.h"

using namespace engine;

namespace {
class ContactLog : public Component {
 public:
  std::vector<std::string> log;
  void OnTriggerEnter(Collider* o) override { log.push_back("enter " + o->gameObject()->name()); }
  void OnTriggerStay(Collider* o) override {
    if (log.empty() || log.back() != "stay " + o->gameObject()->name()) log.push_back("stay " + o->gameObject()->name());
  }
  void OnTriggerExit(Collider* o) override { log.push_back("exit " + o->gameObject()->name()); }
  void OnCollisionEnter(const Collision& c) override { log.push_back("hit " + c.gameObject->name()); }
};

class PhysicsComponents : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }
  static void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i) Engine::Tick(0.02);
  }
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
  Run(3);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f);
  EXPECT_NEAR(rb->velocity().magnitude(), 0.f, 0.05f);
  // Moving the transform from code teleports the body.
  box->transform()->SetPosition({3, 0.5f, 0});
  Run(0.2);
  EXPECT_NEAR(box->transform()->position().x, 3.f, 0.01f);
}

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
  Run(0.1);
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, nullptr, 4.5f));
  RaycastHitInfo hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, &hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "ground");
  EXPECT_NEAR(hit.point.y, 0.f, 1e-3f);
}

TEST_F(PhysicsComponents, CarDrivesFromItsInputAndRestsWithout) {
  Ground();
  auto* car = GameObject::Create("car");
  car->transform()->SetPosition({0, 0.8f, 0});
  car->AddComponent<BoxCollider>()->size = {1.6f, 0.6f, 3.6f};
  auto* rb = car->AddComponent<Rigidbody>();
  rb->SetMass(1000);
  auto* in = car->AddComponent<CustomInputManager>();
  auto* cc = car->AddComponent<CarController>();
  cc->maxspeed = 40;
  Run(2);
  float z0 = car->transform()->position().z;
  Run(5);
  EXPECT_NEAR(car->transform()->position().z, z0, 0.02f);  // no creep
  in->verticalSpeed = 1;
  Run(8);
  EXPECT_GT(cc->speed(), 30.f);
  EXPECT_LT(cc->speed(), 41.f);
  EXPECT_GT(car->transform()->position().z, z0 + 20.f);
}
