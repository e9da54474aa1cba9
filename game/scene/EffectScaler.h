#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class ParticleSystem;
}

// Lets a particle effect follow the scale its holder is tweened to: the match grows the strain
// smoke and the engine flames by scaling their objects, while particles are sized in world units.
// The emission rate and the particle size follow `source`'s local scale relative to `fullScale`;
// at zero the effect stops emitting and its particles fade out.
class EffectScaler : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> effect;
  engine::Transform* source = nullptr;  // the tweened holder (this object when null)
  float fullScale = 1.f;
  float baseRate = 0.f, baseSizeMin = 0.f, baseSizeMax = 0.f;

  void Start() override;
  void LateUpdate() override;
  float share() const { return share_; }

 private:
  float share_ = 0.f;
  bool captured_ = false;
};
