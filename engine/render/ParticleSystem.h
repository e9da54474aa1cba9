#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

enum class ParticlePreset { Smoke, Confetti, Sparkles, Flames, Dust };

struct Particle {
  Vector3 position, velocity;
  float age = 0, lifetime = 1;
  float startSize = 1, size = 1;
  float rotation = 0, spin = 0;
  Color startColor, color;
};

// Camera-facing particles, simulated in the component's Update with scaled time. Random choices
// come from the system's own generator, seeded from engine::Random when the system first plays, so
// a seeded session gives the same particles every run.
class ParticleSystem : public Component {
 public:
  enum class Space { Local, World };
  enum class Shape { Cone, Sphere, Box };
  enum class Look { SoftCircle, Square, Spark };
  struct Burst {
    float time = 0;
    int count = 10;
  };

  ~ParticleSystem() override;

  // Main.
  float duration = 2.f;
  bool looping = true;
  bool playOnAwake = true;
  float startLifetimeMin = 1.f, startLifetimeMax = 1.f;
  float startSpeedMin = 1.f, startSpeedMax = 1.f;
  float startSizeMin = 0.3f, startSizeMax = 0.3f;
  Color startColorA = Color::white(), startColorB = Color::white();  // random between
  float gravityModifier = 0.f;
  float drag = 0.f;  // per second
  int maxParticles = 300;
  Space simulationSpace = Space::World;
  // Emission.
  float rateOverTime = 10.f;
  std::vector<Burst> bursts;
  // Shape: emit from the origin along +y of the object (Cone), or from a sphere or box.
  Shape shape = Shape::Cone;
  float coneAngle = 25.f;
  float radius = 0.1f;
  Vector3 boxSize{1, 1, 1};
  // Over lifetime.
  float sizeOverLifetimeEnd = 1.f;         // size multiplier at the end (linear from 1)
  Color colorOverLifetimeEnd{1, 1, 1, 0};  // multiplier at the end (linear from white); fades by default
  float spinMin = 0.f, spinMax = 0.f;      // degrees per second
  // Looks.
  Look look = Look::SoftCircle;
  bool additive = false;

  void ApplyPreset(ParticlePreset p);
  void Play();
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // World-space position of a particle (local-space systems follow the object).
  Vector3 WorldPosition(const Particle& p) const;
  // Advances the simulation by dt seconds (Update does this every frame).
  void Simulate(float dt);

  void Awake() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float Rand01();
  float Rand(float lo, float hi) { return lo + (hi - lo) * Rand01(); }
  void EmitOne();

  std::vector<Particle> particles_;
  bool playing_ = false, emitting_ = false, seeded_ = false;
  float time_ = 0, emitAccum_ = 0;
  size_t nextBurst_ = 0;
  uint32_t rng_[4] = {1, 2, 3, 4};
};

}  // namespace engine
