#pragma once
#include <memory>

#include "engine/rope/Rope.h"
#include "engine/rope/RopeSolver.h"
#include "game/match/AIWindowTimer.h"
#include "game/match/ChainTension.h"

// A whole match on the road along z, without a scene: the two cars stand back to back, each chained
// by its back part to its own pulled load, and the two loads are coupled in the middle. The player
// drives towards +z and wins when its load reaches the finish at +finishZ; the opponent drives
// towards -z and wins when its load reaches -finishZ. The player's main chain tears at the
// resistance; the opponent's chain lies on the no-tear layer. Cars move along z only (the vehicle's
// longitudinal model: drive force falling to zero at top speed, rolling resistance, handbrake).
// Used by the balance run and the match tests; the scene match uses the same rules.
class TugMatch {
 public:
  struct Car {
    float torque = 400.f;    // maximum engine torque
    float mass = 1500.f;     // body mass (kg)
    float topSpeed = 8.f;    // m/s
  };
  struct Settings {
    Car player, ai;
    float playerLoadMass = 1000.f, aiLoadMass = 1000.f;
    float resistance = 10000.f;     // tear resistance of the main chain
    float finishZ = 30.f;           // the player's finish; the opponent's is at -finishZ
    float torqueToForce = 25.f;     // drive force (N) per torque unit at standstill
    float grip = 1.0f;              // drive force limit: grip * m * g
    float carRolling = 0.05f;       // rolling resistance coefficients
    float loadRolling = 0.15f;
    float handbrakeFriction = 0.7f;
    float chainCompliance = 5e-6f;  // m/N; a little give so the strain builds up over frames
    float tyreDamping = 4000.f;     // N per m/s: the tyres' grip damps the pair's sway
    float throttleRate = 2.f;       // how fast the engine follows the gas (per second)
    AIWindowTimer windows;          // the opponent's window bounds (and loser mode)
    bool tearingEnabled = true;
  };
  enum class Result { Playing, PlayerWon, Torn, OpponentWon };

  explicit TugMatch(const Settings& s);
  ~TugMatch();

  // Releases the cars (touch before this gives no gas).
  void Release() { released_ = true; }
  // One frame of dt seconds with the touch held or not; runs the physics steps it covers.
  void Frame(float dt, bool touchHeld);

  Result result() const { return result_; }
  float time() const { return time_; }
  float tension() const { return main_.currentForceOnChain; }
  float resistance() const { return settings_.resistance; }
  bool warningShown() const { return warning_; }
  float playerGas() const { return playerGas_; }
  float aiGas() const { return aiGas_; }
  float playerLoadZ() const;
  float aiLoadZ() const;
  bool playerStrainSmoke() const { return playerSmoke_; }
  const AIWindowTimer& windows() const { return windows_; }

  static constexpr float kFixedDt = 0.02f;

 private:
  struct Body;
  void Step(float dt);
  Settings settings_;
  std::unique_ptr<Body> playerCar_, aiCar_, pair_;
  engine::Rope mainRope_, aiRope_;
  engine::RopeSolver solver_;
  ChainTension main_, aiChain_;
  AIWindowTimer windows_;
  Result result_ = Result::Playing;
  bool released_ = false, warning_ = false, playerSmoke_ = false, aiSmoke_ = false;
  float playerThrottle_ = 0.f, aiThrottle_ = 0.f;
  float playerGas_ = 0.f, aiGas_ = 0.f, time_ = 0.f, accumulator_ = 0.f;
};
