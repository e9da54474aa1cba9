/*
 * Drives a VehicleController in a stepped physics world and checks top speed, boost, handbrake,
 * standing still and being dragged backwards. Track holds the world, the car and the controller,
 * and calls the controller's step() from a hook before each physics step. A test therefore sets
 * vc.input, steps the world and reads speeds and positions back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/vehicle/VehicleController.h"

using namespace engine;

namespace {

constexpr float kDt = 0.02f;

// Members are built in this order: the car needs the world, and vc needs both. The hook captures
// this, so a Track must stay where it was built and not be copied.
struct Track {
  PhysicsWorld world;
  PhysicsBody* car;
  VehicleController vc;
  Track() : car(makeCar(world)), vc(&world, car) {
    vc.addStandardWheels(0.8f, 1.3f, -1.3f, -0.1f, false, true);
    vc.maxspeed = 50.0f;
    world.addPreStepHook([this](float dt) { vc.step(dt); });
  }
  static PhysicsBody* makeCar(PhysicsWorld& w) {
    ShapeDesc ground;
    ground.size = btVector3(50, 1, 2000);
    w.createShape(ground, nullptr, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    // The expected deceleration in PulledBackwardsRollsSteadily divides by this 1000 kg, so change
    // both together.
    PhysicsBody* b = w.createBody(1000.0f, btTransform(btQuaternion::getIdentity(), btVector3(0, 0.75f, -900)), 8);
    ShapeDesc hull;
    hull.size = btVector3(1.8f, 0.6f, 4.0f);
    w.createShape(hull, b, btTransform::getIdentity(), 8);
    return b;
  }
  void run(float seconds) {
    // Adding 0.5 rounds to the nearest step count; a quotient just under 300 would otherwise be
    // cut to 299.
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) world.step(kDt);
  }
};

}  // namespace

TEST(VehicleController, ReachesTopSpeedAndNoFurtherBoostRaisesIt) {
  Track t;
  t.vc.input.gas = 1.0f;
  float fastest = 0.0f;
  for (int i = 0; i < 1500; ++i) {
    t.world.step(kDt);
    // Keeps the peak, so an overshoot that settles again before the end still fails.
    fastest = std::max(fastest, t.vc.speed());
  }
  EXPECT_NEAR(t.vc.speed(), 50.0f, 1.5f);
  EXPECT_LE(fastest, 50.0f * 1.01f);
  EXPECT_GT(t.vc.engineVolume(), 0.9f);
  t.vc.input.boost = 1.0f;
  t.run(20.0f);
  EXPECT_GT(t.vc.speed(), 50.0f * 1.25f);
  EXPECT_LE(t.vc.speed(), 50.0f * t.vc.boostSpeedFactor * 1.01f);
}

TEST(VehicleController, HandbrakeStopsTheCarAndHoldsIt) {
  Track t;
  t.vc.input.gas = 1.0f;
  t.run(6.0f);
  ASSERT_GT(t.vc.speed(), 30.0f);
  t.vc.input.gas = 0.0f;
  t.vc.input.handbrake = 1.0f;
  t.run(5.0f);
  EXPECT_NEAR(t.vc.speed(), 0.0f, 0.05f);
  const btVector3 p = t.car->position();
  t.run(5.0f);
  // Position catches slow creep that the speed tolerance lets through: 0.05 m/s for 5 s would be
  // 0.25 m.
  EXPECT_LT((t.car->position() - p).length(), 0.002f);
}

TEST(VehicleController, RestsWithoutDriftOrJitterForAMinute) {
  Track t;
  t.run(2.0f);  // settle on the springs
  const btVector3 p = t.car->position();
  float worst = 0.0f;
  for (int i = 0; i < 3000; ++i) {
    t.world.step(kDt);
    worst = std::max(worst, t.car->velocity().length());
  }
  EXPECT_LT((t.car->position() - p).length(), 0.001f);
  EXPECT_LT(worst, 0.001f);
  for (const Wheel& w : t.vc.wheels) EXPECT_TRUE(w.grounded);
}

TEST(VehicleController, PulledBackwardsRollsSteadily) {
  // A chain pulls the car back harder than its engine pulls forward: it rolls back without
  // shaking sideways or bouncing.
  Track t;
  t.run(1.0f);
  t.vc.input.gas = 1.0f;
  t.world.addPreStepHook([&](float) { t.car->addForce(btVector3(0, 0, -9000)); }, 1);
  t.run(3.0f);
  // maxV starts far below zero because the speeds here are negative; starting at 0 would hide them
  // and fail the check.
  float maxV = -1e9f, maxSide = 0.0f, prevV = t.car->velocity().z();
  std::vector<float> dv;
  for (int i = 0; i < 100; ++i) {
    t.world.step(kDt);
    const float v = t.car->velocity().z();
    dv.push_back(v - prevV);
    prevV = v;
    maxV = std::max(maxV, v);
    maxSide = std::max(maxSide, std::fabs(t.car->velocity().x()));
  }
  EXPECT_LT(maxV, 0.0f);  // going backwards
  EXPECT_LT(maxSide, 0.01f);
  EXPECT_LT(std::fabs(t.car->velocity().y()), 0.01f);
  // The driven wheels are at their grip limit (1.2 x the rear load): a steady deceleration
  // of (9000 N - grip - rolling) / 1000 kg, the same every step.
  const float rearGrip = 1.2f * (t.vc.wheels[2].suspensionForce + t.vc.wheels[3].suspensionForce);
  // Grip and rolling resistance both act against the backward motion, so they are subtracted from
  // the pull. The two front wheels are taken to carry the same load.
  const float expected = -(9000.0f - rearGrip - 2 * 0.015f * t.vc.wheels[0].suspensionForce) / 1000.0f;
  for (float d : dv) EXPECT_NEAR(d / kDt, expected, 0.1f);
}
