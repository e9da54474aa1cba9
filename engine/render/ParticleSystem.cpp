/*
 * Emits, moves and retires particles on the CPU, stepped from Update. Play seeds the generator on
 * first use and starts the clock; Simulate then spends each time step on bursts and the steady
 * rate, both ending in EmitOne, before it ages and moves the whole list. Emission and life are
 * tracked apart: emitting_ goes off when a one-shot run ends, while playing_ holds until the last
 * particle has died. Stop clears both at once, yet particles left in the list go on moving as long
 * as Simulate is called.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/RendererRegistry.h"
#include "engine/time/Time.h"

namespace engine {

ParticleSystem::~ParticleSystem() { RendererRegistry<ParticleSystem>::Remove(this); }
void ParticleSystem::OnEnable() { RendererRegistry<ParticleSystem>::Add(this); }
void ParticleSystem::OnDisable() { RendererRegistry<ParticleSystem>::Remove(this); }

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

float ParticleSystem::Rand01() {
  // xoshiro128+
  uint32_t* s = rng_;
  uint32_t result = s[0] + s[3];
  uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = (s[3] << 11) | (s[3] >> 21);
  // Keeps the top 24 bits, which a float holds exactly, so the result runs from 0 to 1 with both
  // ends possible.
  return static_cast<float>(result >> 8) / 16777215.f;
}

void ParticleSystem::Play() {
  if (!seeded_) {
    seeded_ = true;
    uint32_t seed = Random::NextU32();
    for (int i = 0; i < 4; ++i) {
      // Stretches one draw from the shared generator into four state words. Setting the low bit
      // rules out an all-zero state, from which the generator would yield zeros forever.
      seed = seed * 1664525u + 1013904223u;
      rng_[i] = seed | 1u;
    }
  }
  // Only a stopped system rewinds; Play on a running one keeps its clock and burst position.
  if (!playing_) {
    time_ = 0;
    emitAccum_ = 0;
    nextBurst_ = 0;
  }
  playing_ = emitting_ = true;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int n) {
  // A system that has never played still needs its seed, so Play is borrowed for that and the
  // flags are put back, leaving steady emission off.
  if (!seeded_) {
    bool was = playing_;
    Play();
    if (!was) playing_ = emitting_ = false;
  }
  for (int i = 0; i < n; ++i) EmitOne();
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == Space::World ? p.position : gameObject()->transform()->TransformPoint(p.position);
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  // Draws below come from one sequence, so adding or reordering one changes the later particles of
  // a seeded run.
  Particle p;
  Vector3 dir;
  Vector3 pos;
  constexpr float kPi = 3.14159265f;
  switch (shape) {
    case Shape::Cone: {
      float a = Rand(0, coneAngle) * kPi / 180.f, ph = Rand(0, 2 * kPi);
      // a is the tilt away from +y, so a = 0 points straight up. Sharing ph with the position
      // makes particles fly outward from their spot on the disc.
      dir = {std::sin(a) * std::cos(ph), std::cos(a), std::sin(a) * std::sin(ph)};
      // The square root spreads points evenly over the disc, where half the area lies beyond 0.71
      // of the radius; a plain draw would crowd the centre.
      float rr = radius * std::sqrt(Rand01());
      pos = {rr * std::cos(ph), 0, rr * std::sin(ph)};
      break;
    }
    case Shape::Sphere: {
      // A uniform height u with a uniform angle gives evenly spread directions; two uniform angles
      // would bunch them at the poles.
      float u = Rand(-1, 1), ph = Rand(0, 2 * kPi), s = std::sqrt(1 - u * u);
      dir = {s * std::cos(ph), u, s * std::sin(ph)};
      pos = dir * (radius * Rand01());
      break;
    }
    case Shape::Box:
      pos = {Rand(-0.5f, 0.5f) * boxSize.x, Rand(-0.5f, 0.5f) * boxSize.y, Rand(-0.5f, 0.5f) * boxSize.z};
      dir = {0, 1, 0};
      break;
  }
  float speed = Rand(startSpeedMin, startSpeedMax);
  const Transform* t = gameObject()->transform();
  // World particles take the object's pose once, at birth, so moving the object later does not
  // drag them along.
  if (simulationSpace == Space::World) {
    p.position = t->TransformPoint(pos);
    p.velocity = t->TransformDirection(dir) * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  // The floor keeps the age / lifetime division in Simulate away from zero.
  p.lifetime = std::max(0.01f, Rand(startLifetimeMin, startLifetimeMax));
  p.startSize = p.size = Rand(startSizeMin, startSizeMax);
  p.startColor = p.color = Color::Lerp(startColorA, startColorB, Rand01());
  p.rotation = Rand(0, 360);
  p.spin = Rand(spinMin, spinMax);
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  if (emitting_) {
    float prev = time_;
    time_ += dt;
    // The cursor stops at the first burst that is not yet due, so bursts must be listed in order
    // of time.
    for (; nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_; ++nextBurst_)
      if (bursts[nextBurst_].time >= prev || prev == 0) Emit(bursts[nextBurst_].count);
    // Carries the fraction between steps: 18 per second at 1/60 s adds 0.3, so the fourth step
    // reaches 1.2, emits one and keeps 0.2.
    emitAccum_ += rateOverTime * dt;
    while (emitAccum_ >= 1.f) {
      emitAccum_ -= 1.f;
      EmitOne();
    }
    if (time_ >= duration) {
      if (looping) {
        // Keeps the overshoot so loops do not drift: 1.02 s into a 1 s loop restarts at 0.02. The
        // lower bound avoids a modulo by zero.
        time_ = std::fmod(time_, std::max(0.001f, duration));
        nextBurst_ = 0;
      } else {
        emitting_ = false;
      }
    }
  }
  const float g = -9.81f * gravityModifier;
  // Clamped so a long step stops a particle instead of reversing it: drag 1.2 over 1 s would give
  // -0.2.
  const float dragK = std::max(0.f, 1.f - drag * dt);
  size_t w = 0;
  // Compacts in place: w never passes i, so survivors slide down over the dead ones and keep their
  // order.
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity.y += g * dt;
    p.velocity = p.velocity * dragK;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
    float k = p.age / p.lifetime;
    // Size and colour are worked out from the start values, so the multipliers do not compound.
    // With an end factor of 3, half way through life gives 1 + 2 * 0.5 = 2 times the start size.
    p.size = p.startSize * (1 + (sizeOverLifetimeEnd - 1) * k);
    Color mul = Color::Lerp(Color::white(), colorOverLifetimeEnd, k);
    p.color = {p.startColor.r * mul.r, p.startColor.g * mul.g, p.startColor.b * mul.b, p.startColor.a * mul.a};
    particles_[w++] = p;
  }
  particles_.resize(w);
  if (!emitting_ && particles_.empty()) playing_ = false;
}

// Resets the fields that only some presets set, then fills in the rest. The cap, the box size,
// playOnAwake and the running state stay as they were, so this neither starts nor clears the
// system.
void ParticleSystem::ApplyPreset(ParticlePreset p) {
  bursts.clear();
  additive = false;
  look = Look::SoftCircle;
  spinMin = spinMax = 0;
  drag = 0;
  simulationSpace = Space::World;
  switch (p) {
    case ParticlePreset::Smoke:
      // 18 per second living 1.6 s on average settles at about 29 particles, well under the
      // default cap.
      rateOverTime = 18;
      startLifetimeMin = 1.2f;
      startLifetimeMax = 2.0f;
      startSpeedMin = 0.6f;
      startSpeedMax = 1.4f;
      startSizeMin = 0.5f;
      startSizeMax = 0.9f;
      startColorA = Color(0.55f, 0.55f, 0.58f, 0.55f);
      startColorB = Color(0.75f, 0.75f, 0.78f, 0.45f);
      // A negative factor turns gravity into lift: -9.81 * -0.05 is about +0.49 units per second
      // squared.
      gravityModifier = -0.05f;
      drag = 0.6f;
      coneAngle = 20;
      radius = 0.15f;
      shape = Shape::Cone;
      sizeOverLifetimeEnd = 3.f;
      colorOverLifetimeEnd = Color(1, 1, 1, 0);
      looping = true;
      duration = 1;
      break;
    case ParticlePreset::Confetti:
      rateOverTime = 0;
      // Everything comes from this one burst at time zero, as the steady rate is 0.
      bursts = {{0.f, 120}};
      startLifetimeMin = 2.0f;
      startLifetimeMax = 3.5f;
      startSpeedMin = 7;
      startSpeedMax = 13;
      startSizeMin = 0.15f;
      startSizeMax = 0.3f;
      startColorA = Color::FromRGBA8(255, 70, 90);
      startColorB = Color::FromRGBA8(70, 160, 255);
      gravityModifier = 0.6f;
      drag = 1.2f;
      coneAngle = 35;
      radius = 0.3f;
      shape = Shape::Cone;
      sizeOverLifetimeEnd = 1.f;
      colorOverLifetimeEnd = Color(1, 1, 1, 0.2f);
      spinMin = -360;
      spinMax = 360;
      look = Look::Square;
      looping = false;
      duration = 3;
      break;
    case ParticlePreset::Sparkles:
      rateOverTime = 30;
      startLifetimeMin = 0.3f;
      startLifetimeMax = 0.7f;
      startSpeedMin = 2;
      startSpeedMax = 5;
      startSizeMin = 0.08f;
      startSizeMax = 0.18f;
      startColorA = Color(1, 0.95f, 0.6f, 1);
      startColorB = Color(1, 0.8f, 0.3f, 1);
      gravityModifier = 0.3f;
      coneAngle = 60;
      radius = 0.1f;
      shape = Shape::Sphere;
      sizeOverLifetimeEnd = 0.2f;
      colorOverLifetimeEnd = Color(1, 1, 1, 0);
      look = Look::Spark;
      additive = true;
      looping = true;
      duration = 1;
      break;
    case ParticlePreset::Flames:
      rateOverTime = 45;
      startLifetimeMin = 0.25f;
      startLifetimeMax = 0.45f;
      startSpeedMin = 2;
      startSpeedMax = 3.5f;
      startSizeMin = 0.25f;
      startSizeMax = 0.4f;
      startColorA = Color(1, 0.85f, 0.3f, 1);
      startColorB = Color(1, 0.5f, 0.1f, 1);
      gravityModifier = 0;
      coneAngle = 8;
      radius = 0.05f;
      shape = Shape::Cone;
      sizeOverLifetimeEnd = 0.3f;
      colorOverLifetimeEnd = Color(0.9f, 0.2f, 0.05f, 0);
      additive = true;
      looping = true;
      duration = 1;
      // Local space keeps the flames attached when the object moves.
      simulationSpace = Space::Local;
      break;
    case ParticlePreset::Dust:
      rateOverTime = 12;
      startLifetimeMin = 0.8f;
      startLifetimeMax = 1.4f;
      startSpeedMin = 0.5f;
      startSpeedMax = 1.5f;
      startSizeMin = 0.3f;
      startSizeMax = 0.6f;
      startColorA = Color::FromRGBA8(180, 150, 110, 150);
      startColorB = Color::FromRGBA8(150, 120, 85, 120);
      gravityModifier = 0.05f;
      drag = 1.0f;
      coneAngle = 70;
      radius = 0.3f;
      shape = Shape::Cone;
      sizeOverLifetimeEnd = 2.2f;
      colorOverLifetimeEnd = Color(1, 1, 1, 0);
      looping = true;
      duration = 1;
      break;
  }
}

}  // namespace engine
