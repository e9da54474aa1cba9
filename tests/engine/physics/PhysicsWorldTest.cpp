/*
 * Drives the physics world directly, without game objects, and checks where bodies end up after a
 * known number of fixed 0.02 s steps. Every test builds its own PhysicsWorld, so no state passes
 * from one test to the next. A test creates bodies, hangs shapes on them (a shape with no body is
 * fixed scenery), steps the world, then compares positions, velocities or ray hits with values
 * worked out from the setup. Tests about contacts also register a Recorder, which collects the
 * events raised while the world steps and is counted afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/rope/RopeSolver.h"

using namespace engine;

namespace {

constexpr float kDt = 0.02f;

btTransform at(float x, float y, float z) { return btTransform(btQuaternion::getIdentity(), btVector3(x, y, z)); }

// The size is the full edge length, not the half extent: a box of height 1 centred at y = -0.5 has
// its top at y = 0.
ShapeDesc box(float sx, float sy, float sz) {
  ShapeDesc d;
  d.type = ShapeType::Box;
  d.size = btVector3(sx, sy, sz);
  return d;
}

ShapeDesc sphere(float r) {
  ShapeDesc d;
  d.type = ShapeType::Sphere;
  d.radius = r;
  return d;
}

// Keeps every contact event in the order it arrives, so a test can check both totals and sequence.
// Nothing clears the list, so counts run from the start of the test.
struct Recorder : PhysicsContactListener {
  std::vector<ContactEvent> events;
  void onContact(const ContactEvent& e) override { events.push_back(e); }
  int count(ContactPhase p, bool trigger) const {
    int n = 0;
    // The comparison yields 0 or 1, which is added to the count; phase and trigger flag must both
    // match.
    for (auto& e : events) n += e.phase == p && e.trigger == trigger;
    return n;
  }
};

}  // namespace

// Sets one freeze bit at a time and pushes and twists the body on all three axes, so the frozen
// axis must stay put while the others visibly move. Both halves matter: a body that ignored forces
// altogether would pass a check of the frozen axis alone.
TEST(PhysicsWorld, EachConstraintBitFreezesItsAxis) {
  struct Case {
    int bit;
    int axis;
    bool rotation;
  };
  const Case cases[] = {{FreezePositionX, 0, false}, {FreezePositionY, 1, false}, {FreezePositionZ, 2, false},
                        {FreezeRotationX, 0, true},  {FreezeRotationY, 1, true},  {FreezeRotationZ, 2, true}};
  for (const Case& c : cases) {
    // A new world for each case keeps the motion of the previous bit out of this one.
    PhysicsWorld w;
    PhysicsBody* b = w.createBody(10.0f, at(0, 5, 0));
    w.createShape(box(1, 1, 1), b, btTransform::getIdentity());
    b->setConstraints(c.bit);
    for (int i = 0; i < 50; ++i) {
      // Applied again before each step for one second. On 10 kg, 30 N along x gives 3 m/s², or
      // about 1.5 m over the run, far above the 0.1 threshold below.
      b->addForce(btVector3(30, 40, 50));
      b->addTorque(btVector3(3, 4, 5));
      w.step(kDt);
    }
    SCOPED_TRACE(c.bit);
    const btVector3 p = b->position();
    btScalar yaw, pitch, roll;
    btMatrix3x3(b->rotation()).getEulerZYX(yaw, pitch, roll);
    const float angles[3] = {roll, pitch, yaw};
    for (int ax = 0; ax < 3; ++ax) {
      if (!c.rotation) {
        // The body starts at (0, 5, 0), so displacement on y is measured from 5 and on the other
        // axes from 0.
        const float start = ax == 1 ? 5.0f : 0.0f;
        if (ax == c.axis) EXPECT_FLOAT_EQ(p[ax], start);
        else EXPECT_GT(std::fabs(p[ax] - start), 0.1f);
        EXPECT_EQ(b->velocity()[c.axis], 0.0f);
      } else if (ax == c.axis) {
        // Rotation is judged by angular velocity about the world axes, with a small tolerance,
        // whereas a frozen position axis must have a velocity of exactly zero.
        EXPECT_NEAR(b->angularVelocity()[ax], 0.0f, 1e-6f);
      } else {
        EXPECT_GT(std::fabs(b->angularVelocity()[ax]), 0.1f);
      }
    }
    (void)angles;
  }
}

// Switches a falling body to kinematic and back. It must neither jump nor remember its fall: the
// speed gathered in the first ten steps has to be gone when it turns dynamic again.
TEST(PhysicsWorld, KinematicAndBackKeepsPlace) {
  PhysicsWorld w;
  PhysicsBody* b = w.createBody(5.0f, at(1, 3, 2));
  w.createShape(box(1, 1, 1), b, btTransform::getIdentity());
  for (int i = 0; i < 10; ++i) w.step(kDt);
  const btVector3 before = b->position();
  b->setKinematic(true);
  for (int i = 0; i < 20; ++i) w.step(kDt);
  EXPECT_EQ(b->position(), before);  // kinematic: gravity does nothing
  b->setKinematic(false);
  EXPECT_EQ(b->position(), before);
  EXPECT_EQ(b->velocity(), btVector3(0, 0, 0));
  w.step(kDt);
  EXPECT_LT(b->position().y(), before.y());  // falls again
  // The bound tells a fresh fall from a resumed one. From rest, one step under gravity of about
  // 9.8 moves 9.8 * 0.02 * 0.02 = 0.004 m; with the old speed of about 2 m/s it would be 0.04 m.
  EXPECT_NEAR(b->position().y(), before.y(), 0.01f);
}

// Gravity is off, so contact with the pusher is the one thing that can move the ball. The pusher's
// front face reaches the ball's rear at z = 1.5, when its centre is at 1.0 on step 20.
TEST(PhysicsWorld, KinematicBodyFollowsItsTargetAndPushes) {
  PhysicsWorld w(btVector3(0, 0, 0));
  PhysicsBody* pusher = w.createBody(1.0f, at(0, 0, 0));
  w.createShape(box(1, 1, 1), pusher, btTransform::getIdentity());
  pusher->setKinematic(true);
  PhysicsBody* ball = w.createBody(1.0f, at(0, 0, 2));
  w.createShape(sphere(0.5f), ball, btTransform::getIdentity());
  for (int i = 1; i <= 50; ++i) {
    // The target advances 0.05 per step, a speed of 2.5 m/s, and ends at 0.05 * 50 = 2.5.
    pusher->moveKinematic(at(0, 0, 0.05f * i));
    w.step(kDt);
  }
  EXPECT_NEAR(pusher->position().z(), 2.5f, 1e-5f);
  // The pusher's face ends at z = 3.0, so a ball still touching it has its centre at 3.5; 2.9
  // leaves room for some penetration.
  EXPECT_GT(ball->position().z(), 2.9f);
}

// Sends a ball through a trigger at constant speed. It covers 0.1 per step, so after 100 steps it
// is at z = 10, well beyond the gate, and the full enter, stay, exit cycle has been recorded.
TEST(PhysicsWorld, TriggerReportsEnterOnceStayWhileInsideExitOnce) {
  PhysicsWorld w(btVector3(0, 0, 0));
  Recorder rec;
  w.setContactListener(&rec);
  PhysicsShape* gate = w.createShape(box(4, 4, 1), nullptr, at(0, 0, 5), 3, true);
  PhysicsBody* ball = w.createBody(1.0f, at(0, 0, 0));
  PhysicsShape* ballShape = w.createShape(sphere(0.5f), ball, btTransform::getIdentity());
  ball->setVelocity(btVector3(0, 0, 5));
  int insideSteps = 0;
  for (int i = 0; i < 100; ++i) {
    w.step(kDt);
    const float z = ball->position().z();
    // The gate spans z 4.5 to 5.5 and the radius adds 0.5 on each side, so they overlap from 4 to
    // 6. The limits sit 0.05 inside that to keep rounding at the edges out of the count.
    if (z > 4.05f && z < 5.95f) ++insideSteps;  // overlapping: box half depth + radius
  }
  EXPECT_EQ(rec.count(ContactPhase::Enter, true), 1);
  EXPECT_EQ(rec.count(ContactPhase::Exit, true), 1);
  // A tolerance of 2 covers the step that reports Enter instead of Stay and a borderline step at
  // the edge.
  EXPECT_NEAR(rec.count(ContactPhase::Stay, true), insideSteps, 2);
  EXPECT_GT(insideSteps, 5);
  EXPECT_EQ(ball->velocity().z(), 5.0f);  // a trigger does not push
  for (const auto& e : rec.events) {
    // The order of the two shapes within an event is left open, so both are accepted.
    EXPECT_TRUE((e.a == gate && e.b == ballShape) || (e.a == ballShape && e.b == gate));
  }
  // Order: enter, stays, exit.
  ASSERT_FALSE(rec.events.empty());
  EXPECT_EQ(rec.events.front().phase, ContactPhase::Enter);
  EXPECT_EQ(rec.events.back().phase, ContactPhase::Exit);
}

// The ball starts inside the trigger and never moves, so every transition here comes from a switch
// and not from motion.
TEST(PhysicsWorld, DisablingAShapeInsideATriggerExitsOnceAndLayersFilter) {
  PhysicsWorld w(btVector3(0, 0, 0));
  Recorder rec;
  w.setContactListener(&rec);
  w.createShape(box(4, 4, 4), nullptr, at(0, 0, 0), 5, true);
  PhysicsBody* ball = w.createBody(1.0f, at(0, 0, 0));
  PhysicsShape* s = w.createShape(sphere(0.5f), ball, btTransform::getIdentity(), 0);
  ball->setLayer(0);
  for (int i = 0; i < 3; ++i) w.step(kDt);
  EXPECT_EQ(rec.count(ContactPhase::Enter, true), 1);
  s->setEnabled(false);
  for (int i = 0; i < 3; ++i) w.step(kDt);
  EXPECT_EQ(rec.count(ContactPhase::Exit, true), 1);
  // Layer 0 and 5 no longer meet: enabling again gives no new enter.
  w.setLayerCollision(0, 5, false);
  // The layer pair was turned off first; enabling the shape before that would allow a second
  // Enter. The recorder is never cleared, so the total must still be 1.
  s->setEnabled(true);
  for (int i = 0; i < 3; ++i) w.step(kDt);
  EXPECT_EQ(rec.count(ContactPhase::Enter, true), 1);
}

// The box falls 0.5 m, which takes about 0.32 s or 16 steps, and then lies on the ground for the
// remaining 80 or so. Stay must keep coming while it rests, and a bounce that broke contact would
// show up as an Exit or a second Enter.
TEST(PhysicsWorld, CollisionEventsAndRestingOnTheGround) {
  PhysicsWorld w;
  Recorder rec;
  w.setContactListener(&rec);
  w.createShape(box(20, 1, 20), nullptr, at(0, -0.5f, 0));
  PhysicsBody* b = w.createBody(2.0f, at(0, 1, 0));
  w.createShape(box(1, 1, 1), b, btTransform::getIdentity());
  for (int i = 0; i < 100; ++i) w.step(kDt);
  EXPECT_EQ(rec.count(ContactPhase::Enter, false), 1);
  EXPECT_EQ(rec.count(ContactPhase::Exit, false), 0);
  EXPECT_GT(rec.count(ContactPhase::Stay, false), 50);
  EXPECT_NEAR(b->position().y(), 0.5f, 0.05f);
}

TEST(PhysicsWorld, RaycastHonoursTheLayerMaskAndReadsTextureCoordinates) {
  PhysicsWorld w;
  auto plane = std::make_shared<MeshData>();
  plane->vertices = {btVector3(-5, 0, -5), btVector3(5, 0, -5), btVector3(5, 0, 5), btVector3(-5, 0, 5)};
  plane->uvs = {btVector3(0, 0, 0), btVector3(1, 0, 0), btVector3(1, 1, 0), btVector3(0, 1, 0)};
  // Both triangles are wound so that their normals point up, towards the rays, which the normal
  // check below depends on.
  plane->indices = {0, 2, 1, 0, 3, 2};
  ShapeDesc md;
  md.type = ShapeType::Mesh;
  md.mesh = plane;
  PhysicsShape* ground = w.createShape(md, nullptr, btTransform::getIdentity(), 8);
  PhysicsShape* blocker = w.createShape(box(1, 1, 1), nullptr, at(2.5f, 2, 0), 9);
  RaycastHit hit;
  ASSERT_TRUE(w.raycast(btVector3(2.5f, 10, 0), btVector3(0, -1, 0), 100, 0xFFFFFFFFu, &hit));
  EXPECT_EQ(hit.shape, blocker);
  ASSERT_TRUE(w.raycast(btVector3(2.5f, 10, 0), btVector3(0, -1, 0), 100, 1u << 8, &hit));
  // The blocker's top is at y = 2.5, right in the ray's path, so reaching the ground proves that
  // the mask skipped layer 9.
  EXPECT_EQ(hit.shape, ground);
  EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y(), 1.0f, 1e-4f);
  // u runs from 0 to 1 as x goes from -5 to 5, so x = 2.5 gives 7.5 / 10 = 0.75; z = 0 gives v =
  // 0.5 in the same way.
  EXPECT_NEAR(hit.textureCoord.x(), 0.75f, 1e-3f);
  EXPECT_NEAR(hit.textureCoord.y(), 0.5f, 1e-3f);
  EXPECT_FALSE(w.raycast(btVector3(2.5f, 10, 0), btVector3(0, -1, 0), 5, 1u << 8, &hit));  // too short
  EXPECT_FALSE(w.raycast(btVector3(2.5f, 10, 0), btVector3(0, -1, 0), 100, 1u << 3, &hit));
}

TEST(PhysicsWorld, FixedJointHoldsUntilRemoved) {
  PhysicsWorld w;
  PhysicsBody* a = w.createBody(1.0f, at(0, 5, 0));
  w.createShape(box(1, 1, 1), a, btTransform::getIdentity());
  // The upper body must be kinematic; a dynamic one would fall together with the lower body and
  // the joint would have nothing to hold it up.
  a->setKinematic(true);
  PhysicsBody* b = w.createBody(1.0f, at(0, 3, 0));
  w.createShape(box(1, 1, 1), b, btTransform::getIdentity());
  PhysicsJoint* j = w.createFixedJoint(b, a);
  for (int i = 0; i < 50; ++i) w.step(kDt);
  EXPECT_NEAR(b->position().y(), 3.0f, 0.02f);
  w.destroyJoint(j);
  for (int i = 0; i < 25; ++i) w.step(kDt);
  // Half a second of free fall is about 1.25 m, which takes the body from 3 to roughly 1.75.
  EXPECT_LT(b->position().y(), 2.0f);
}

TEST(PhysicsWorld, ConfigurableJointFreesOnlyItsFreeAxes) {
  PhysicsWorld w(btVector3(0, 0, 0));
  PhysicsBody* b = w.createBody(1.0f, at(0, 0, 0));
  w.createShape(box(1, 1, 1), b, btTransform::getIdentity());
  JointDesc d;
  d.linear[2] = JointMotion::Free;
  // Passing no second body ties the joint to the world. Axes the description leaves alone are
  // expected to be locked, and only z is set free here.
  w.createConfigurableJoint(b, nullptr, d);
  for (int i = 0; i < 50; ++i) {
    b->addForce(btVector3(10, 10, 10));
    w.step(kDt);
  }
  EXPECT_NEAR(b->position().x(), 0.0f, 0.01f);
  EXPECT_NEAR(b->position().y(), 0.0f, 0.01f);
  EXPECT_GT(b->position().z(), 0.5f);
}

// Runs the same pile of boxes and spheres twice, in two separate worlds, and demands the same
// bits. Any dependence on memory addresses, leftover state or uninitialised values can surface
// here, because 300 steps of stacked contacts magnify the smallest difference.
TEST(PhysicsWorld, IdenticalRunsAreBitIdentical) {
  auto run = [] {
    PhysicsWorld w;
    w.createShape(box(40, 1, 40), nullptr, at(0, -0.5f, 0));
    std::vector<PhysicsBody*> bodies;
    for (int i = 0; i < 12; ++i) {
      PhysicsBody* b = w.createBody(1.0f + i, at(0.3f * (i % 3), 0.6f + 1.1f * i, 0.2f * (i % 2)));
      w.createShape(i % 2 ? sphere(0.5f) : box(1, 1, 1), b, btTransform::getIdentity());
      bodies.push_back(b);
    }
    for (int i = 0; i < 300; ++i) {
      bodies[0]->addForce(btVector3(5, 0, 0));
      w.step(kDt);
    }
    // Ten floats a body (position, rotation, velocity) are copied out before the world goes out of
    // scope with its bodies.
    std::vector<float> state;
    for (PhysicsBody* b : bodies) {
      const btTransform t = b->transform();
      for (int k = 0; k < 3; ++k) state.push_back(t.getOrigin()[k]);
      for (int k = 0; k < 4; ++k) state.push_back(t.getRotation()[k]);
      for (int k = 0; k < 3; ++k) state.push_back(b->velocity()[k]);
    }
    return state;
  };
  const std::vector<float> a = run(), b = run();
  ASSERT_EQ(a.size(), b.size());
  // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 are equal as numbers but
  // differ here.
  EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float)));
}

TEST(PhysicsWorld, RopeBetweenTwoBodiesCarriesThePull) {
  // Two 1000 kg bodies on frictionless ice pulled apart by F; the chain between them settles at F.
  PhysicsWorld w(btVector3(0, 0, 0));
  const float force = 8000.0f;
  PhysicsBody* a = w.createBody(1000.0f, at(0, 0, 0));
  PhysicsBody* b = w.createBody(1000.0f, at(0, 0, 6));
  w.createShape(box(1, 1, 1), a, btTransform::getIdentity());
  w.createShape(box(1, 1, 1), b, btTransform::getIdentity());
  Rope rope = Rope::line({0, 0, 0.5f}, {0, 0, 5.5f}, 30, 1.0f);
  rope.damping = 1.0f;
  // The local anchors sit on the facing sides of the boxes and match the rope's ends: 0 + 0.5 =
  // 0.5 and 6 - 0.5 = 5.5. The rope therefore starts without a gap to close.
  rope.attach(0, a, {0, 0, 0.5f});
  rope.attach(29, b, {0, 0, -0.5f});
  RopeSolver solver;
  solver.substeps = 7;
  solver.gravity = {};
  solver.addRope(&rope);
  // The pull is added again for each step, and the rope is solved after it but before the bodies
  // move, so the rope's reaction and the outside force act in the same step.
  w.addPreStepHook([&](float dt) {
    a->addForce(btVector3(0, 0, -force));
    b->addForce(btVector3(0, 0, force));
    solver.step(dt);
  });
  float lo = 1e9f, hi = 0.0f;
  for (int i = 0; i < 500; ++i) {
    w.step(kDt);
    // The first 400 steps (8 s) let the tension settle. Taking the lowest and highest of the last
    // 100 catches an oscillation that an average would hide; both must lie between 7600 and 8400.
    if (i >= 400) {
      lo = std::min(lo, rope.constraintTension(15));
      hi = std::max(hi, rope.constraintTension(15));
    }
  }
  EXPECT_NEAR(lo, force, 0.05f * force);
  EXPECT_NEAR(hi, force, 0.05f * force);
  EXPECT_LT(std::fabs(b->velocity().z()), 0.05f);
  EXPECT_NEAR((b->position() - a->position()).length(), 6.0f, 0.05f);
}
