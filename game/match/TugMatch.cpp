/*
 * Plays a two-car tug match as one-dimensional physics. The constructor strings two ropes between
 * three bodies: a car at each end and one shared body for the coupled loads. Frame turns the touch
 * and the window timer into gas, then spends the frame time in fixed steps. Step solves the ropes
 * first, so their impulses change the body speeds, then integrates drive and resistance and tests
 * the finish. Nothing moves once the result has left Playing.
 */
#include "game/match/TugMatch.h"

#include <algorithm>
#include <cmath>

#include "game/match/MatchTables.h"

namespace {
constexpr float kG = 9.81f;
constexpr float kPlayerCarZ = 7.f, kLoadOffset = 2.f, kChainLength = 5.02f;
constexpr int kChainParticles = 9;
constexpr float kChainParticleMass = 2.f;
}  // namespace

// A body that moves along z only and takes the rope's pull as an impulse.
struct TugMatch::Body : engine::RopeAnchor {
  float z = 0.f, v = 0.f, mass = 1000.f;
  engine::RopeVec3 anchorPoint(const engine::RopeVec3& o) const override { return {o.x, 0.5f + o.y, z + o.z}; }
  engine::RopeVec3 anchorVelocity(const engine::RopeVec3&) const override { return {0, 0, v}; }
  float anchorInverseMass() const override { return 1.f / mass; }
  void applyAnchorImpulse(const engine::RopeVec3& j, const engine::RopeVec3&) override { v += j.z / mass; }
  // Drive force along z, then a resistance that never reverses the motion.
  void Integrate(float dt, float drive, float resistForce) {
    // Drive goes in first, so a push weaker than the resistance leaves a resting body at rest. For
    // the default 2000 kg pair, dv is 0.15 * 9.81 * 0.02 = 0.029 m/s per step.
    v += drive / mass * dt;
    float dv = resistForce / mass * dt;
    if (std::fabs(v) <= dv) v = 0.f;
    else v -= (v > 0 ? dv : -dv);
    z += v * dt;
  }
};

TugMatch::TugMatch(const Settings& s) : settings_(s), windows_(s.windows) {
  playerCar_ = std::make_unique<Body>();
  aiCar_ = std::make_unique<Body>();
  pair_ = std::make_unique<Body>();
  playerCar_->z = kPlayerCarZ;
  playerCar_->mass = s.player.mass;
  aiCar_->z = -kPlayerCarZ;
  aiCar_->mass = s.ai.mass;
  pair_->z = 0.f;
  pair_->mass = s.playerLoadMass + s.aiLoadMass;

  const float startGap = kPlayerCarZ - kLoadOffset;
  // Eight links of 5.02 / 8 = 0.6275 m span a 5 m gap, so the chain starts with 2 cm of slack.
  const float spacing = kChainLength / static_cast<float>(kChainParticles - 1);
  auto build = [&](engine::Rope& r, float zCar, float zLoad, Body* car, float carSide) {
    r = engine::Rope::line({0, 0.5f, zLoad}, {0, 0.5f, zLoad + carSide * startGap}, kChainParticles, kChainParticleMass);
    for (int c = 0; c < r.constraintCount(); ++c) r.setRestLength(c, spacing);
    r.compliance = s.chainCompliance;
    r.tether = false;
    r.damping = 1.f;
    r.tearRate = 1;
    r.attach(0, pair_.get(), {0, 0, zLoad});
    r.attach(kChainParticles - 1, car, {0, 0, 0});
    (void)zCar;
  };
  build(mainRope_, kPlayerCarZ, kLoadOffset, playerCar_.get(), +1.f);
  build(aiRope_, -kPlayerCarZ, -kLoadOffset, aiCar_.get(), -1.f);
  solver_.gravity = {0, 0, 0};
  solver_.substeps = 7;
  // The solver takes addresses of member ropes and the callbacks capture this, so the match must
  // stay at the address where it was built.
  solver_.addRope(&mainRope_);
  solver_.addRope(&aiRope_);

  main_.Attach(&mainRope_);
  main_.SetTearResistance(s.resistance);
  main_.SetTearingEnabled(s.tearingEnabled);
  main_.tearEvent.push_back([this] {
    if (result_ == Result::Playing) result_ = Result::Torn;
  });
  main_.forceEventMax.push_back([this] { playerSmoke_ = true; });
  main_.forceEventMin.push_back([this] { playerSmoke_ = false; });
  // This chain gets no tear callback, so only the main chain can end the match as Torn.
  aiChain_.onNoTearLayer = true;
  aiChain_.Attach(&aiRope_);
  aiChain_.SetTearResistance(s.resistance);
  aiChain_.SetTearingEnabled(true);
  aiChain_.forceEventMax.push_back([this] { aiSmoke_ = true; });
  aiChain_.forceEventMin.push_back([this] { aiSmoke_ = false; });
}

TugMatch::~TugMatch() {
  main_.Detach();
  aiChain_.Detach();
}

float TugMatch::playerLoadZ() const { return pair_->z + kLoadOffset; }
float TugMatch::aiLoadZ() const { return pair_->z - kLoadOffset; }

void TugMatch::Frame(float dt, bool touchHeld) {
  if (result_ != Result::Playing) return;
  time_ += released_ ? dt : 0.f;
  playerGas_ = (released_ && touchHeld) ? 1.f : 0.f;
  aiGas_ = released_ ? windows_.Tick(dt, std::fabs(playerLoadZ() - aiLoadZ())) : 0.f;
  accumulator_ += dt;
  // Leftover time waits for the next frame: 0.05 s gives two steps and keeps 0.01 s. The tolerance
  // lets a 0.02 s frame run its step despite rounding.
  while (accumulator_ + 1e-6f >= kFixedDt && result_ == Result::Playing) {
    accumulator_ -= kFixedDt;
    Step(kFixedDt);
  }
  warning_ = MatchTables::WarningShown(main_.currentForceOnChain, settings_.resistance, warning_);
}

void TugMatch::Step(float dt) {
  solver_.step(dt);
  if (result_ != Result::Playing) return;  // torn inside the substeps
  auto follow = [&](float& th, float gas) {
    // At the default rate a step adds 2 * 0.02 = 0.04, so full gas takes 25 steps, or 0.5 s.
    float step = settings_.throttleRate * dt;
    th = gas > th ? std::min(gas, th + step) : gas;  // letting go cuts the engine at once
    return th;
  };
  const float pThrottle = follow(playerThrottle_, playerGas_);
  const float aThrottle = follow(aiThrottle_, aiGas_);
  auto drive = [&](const Car& c, Body& b, float gas, float dir) {
    if (gas <= 0.f) return 0.f;
    float vf = b.v * dir;
    // The defaults give 400 * 25 = 10000 N at standstill and 5000 N at 4 m/s, below the 14715 N
    // grip cap. For a car dragged backwards vf is negative, so the force rises above its
    // standstill value, up to that cap.
    float f = gas * c.torque * settings_.torqueToForce * std::max(0.f, 1.f - vf / c.topSpeed);
    return dir * std::min(f, settings_.grip * b.mass * kG);
  };
  // A car without gas holds against being dragged: its handbrake when released, rolling otherwise.
  float pBrake = released_ ? (playerGas_ > 0 ? settings_.carRolling : settings_.carRolling * 2.f)
                           : settings_.handbrakeFriction;
  float aBrake = released_ ? settings_.carRolling : settings_.handbrakeFriction;
  const float c = settings_.tyreDamping;
  playerCar_->Integrate(dt, drive(settings_.player, *playerCar_, pThrottle, +1.f) - c * playerCar_->v,
                        pBrake * playerCar_->mass * kG);
  aiCar_->Integrate(dt, drive(settings_.ai, *aiCar_, aThrottle, -1.f) - c * aiCar_->v, aBrake * aiCar_->mass * kG);
  pair_->Integrate(dt, 0.f, settings_.loadRolling * pair_->mass * kG);
  // The loads sit 2 m either side of the pair's centre, so a finishZ of 30 is reached with the
  // pair at 28 or -28.
  if (playerLoadZ() >= settings_.finishZ) result_ = Result::PlayerWon;
  else if (aiLoadZ() <= -settings_.finishZ) result_ = Result::OpponentWon;
}
