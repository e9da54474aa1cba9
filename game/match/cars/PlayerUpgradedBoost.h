#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/ParticleSystem.h"

// One engine visual of the player's car: flames that grow to full size while the car gives gas and
// shrink away when it stops, and sparkles played when the visual is first shown.
class PlayerUpgradedBoost : public engine::Component {
 public:
  static constexpr float kFlameSeconds = 1.f;

  std::vector<engine::Ref<engine::ParticleSystem>> flameFXS;
  std::vector<engine::Ref<engine::ParticleSystem>> sparkleFXS;
  // Optional holders shown with the effects (templates without particle effects use these alone).
  engine::Ref<engine::GameObject> flames, sparkles;
  engine::Vector3 defFlameScale{1.f, 1.f, 1.f};  // the flames' full scale (the first flame's at wake)
  bool isFlameOn = false;                        // flames asked for and not taken back since

  void Awake() override;

  // Grows every flame to full size in 1 s; nothing when they are full or already growing, so it
  // may be called every frame while the touch is held.
  void EnableFlamesOnEngines();
  // Plays every flame once more and shrinks it away in 1 s; nothing when they are neither full
  // nor growing.
  void DisableFlamesOnEngines();
  void PlaySparkles();
  // The car's switch: on = EnableFlamesOnEngines, off = DisableFlamesOnEngines.
  void SetEngineFlames(bool on) { on ? EnableFlamesOnEngines() : DisableFlamesOnEngines(); }

  bool isGrowing() const { return growing_; }

 private:
  engine::Transform* FirstFlame() const;
  bool growing_ = false;
};
