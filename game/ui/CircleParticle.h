#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

// The rings that swell behind an offered car: StartParticle lets the pre-placed rings run out and
// emits a new ring every 0.6 s while `isParticle` stays true; SetGreen turns every live ring green
// once the car is claimed.
class CircleParticle : public engine::Component {
 public:
  static constexpr float kEmitEvery = 0.6f;
  static constexpr float kRingScale = 15.f;

  engine::Ref<engine::Image> ringTemplate;  // hidden; each ring is a copy of it
  bool isParticle = false;
  engine::Color orangeColor{1.f, 0.6f, 0.12f, 0.55f};
  engine::Color greenColor{0.3f, 0.85f, 0.35f, 0.55f};
  std::vector<engine::Ref<engine::Image>> defaultParticles;

  void StartParticle();
  void SetGreen();
  int liveRings() const;

 private:
  engine::Routine Emit();
  engine::Image* MakeRing();
  std::vector<engine::Ref<engine::Image>> _rings;
  uint64_t _emitter = 0;
};
