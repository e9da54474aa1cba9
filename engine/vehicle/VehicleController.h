#pragma once
// Ray-cast car: every physics step each wheel casts down from its mount, a spring and a damper
// hold the body up, and a tyre model pushes at the contact point. The tyre cancels sideways
// sliding (up to grip), the engine drives the driven wheels, brakes and rolling resistance
// oppose rolling; all of it is clamped to the tyre's grip (friction circle), so the car is
// stable at rest (no creep) and when pulled backwards.
//
// Units: `maxspeed` and `speed` are in km/h; torques in N m; forward is the body's local +z and
// up its local +y.
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

struct InputValues {
  float gas = 0.0f, brake = 0.0f, steering = 0.0f, boost = 0.0f, clutch = 0.0f, handbrake = 0.0f;
};

struct Wheel {
  // Set-up.
  btVector3 localPosition{0, 0, 0};  // suspension mount in the body frame
  float radius = 0.35f;
  float suspensionDistance = 0.3f;  // travel below the mount before the wheel hangs free
  float spring = 35000.0f;          // N/m
  float damper = 4500.0f;           // N s/m
  float grip = 1.2f;                // friction coefficient
  bool steer = false;
  bool drive = false;
  // State, written every step.
  bool grounded = false;
  float compression = 0.0f;      // metres
  float suspensionForce = 0.0f;  // N
  float steerAngle = 0.0f;       // degrees
  float spin = 0.0f;             // rad/s, for wheel visuals
  float rotation = 0.0f;         // radians, accumulated
  btVector3 contactPoint{0, 0, 0};
  btVector3 contactNormal{0, 1, 0};
  PhysicsShape* ground = nullptr;
};

class VehicleController {
 public:
  VehicleController(PhysicsWorld* world, PhysicsBody* body);

  // Tuning.
  float maxEngineTorque = 2500.0f;   // total engine torque at the driven wheels, N m
  float maxspeed = 60.0f;            // km/h
  float boostTorqueFactor = 1.6f;    // torque at boost 1
  float boostSpeedFactor = 1.35f;    // top speed at boost 1
  float clutchTorqueFactor = 1.25f;  // torque at clutch 1 (clutch kick)
  float brakeTorque = 4000.0f;       // total, N m
  float rollingResistance = 0.015f;  // share of the wheel load
  float maxSteerAngle = 30.0f;       // degrees
  bool damage = false;               // damage model switch (read by the game's crash logic)
  bool enabled = true;
  uint32_t wheelRayMask = 0xFFFFFFFFu;  // layers the wheels stand on (the car's own body is never hit)

  std::vector<Wheel> wheels;
  // Adds four wheels: front pair steers, `frontDrive`/`rearDrive` choose the driven axle(s).
  void addStandardWheels(float halfTrack, float frontZ, float rearZ, float mountY, bool frontDrive, bool rearDrive);
  Wheel* rearLeftWheel();
  Wheel* rearRightWheel();

  InputValues input;  // copied from the car's CustomInputManager before each step

  // Read-outs.
  float speed() const { return speed_; }                // km/h along the body's forward axis (signed)
  float steerAngle() const { return steerAngle_; }      // degrees
  float engineVolume() const { return engineVolume_; }  // 0..1, engine under load
  float idleVolume() const { return idleVolume_; }      // 0..1, engine idling
  float enginePitch() const { return enginePitch_; }    // 0.8 .. 2
  float currentTopSpeed() const;                        // km/h, with boost

  PhysicsBody* body() const { return body_; }
  void step(float dt);

 private:
  PhysicsWorld* world_;
  PhysicsBody* body_;
  float speed_ = 0.0f, steerAngle_ = 0.0f;
  float engineVolume_ = 0.0f, idleVolume_ = 1.0f, enginePitch_ = 0.8f;
};

}  // namespace engine
