#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Vector3.h"

// Wheel tracks of a car: every frame each wheel looks 0.5 units down for trackable ground, paints
// the mud there, and the rear wheels carry the ground particles of the level's theme.
class WheelTrack : public engine::Component {
 public:
  uint32_t groundLayer = 1u << 8;
  std::vector<engine::Template> groundParticles;  // three particle templates
  float _brushSize = 0.5f, _brushStrength = 1.f;
  std::vector<engine::Ref<engine::GameObject>> wheels;  // front left, front right, rear left, rear right
  std::vector<engine::Ref<engine::GameObject>> spawnedParticles;
  engine::Vector3 lastHitPoint;
  int paints = 0;

  void Start() override;
  void Update() override;
  // The particle template for a theme (-1: none).
  static int ParticleForTheme(int theme);
};
