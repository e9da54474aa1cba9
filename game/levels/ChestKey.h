#pragma once
#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace engine {
class Collider;
}

// A chest key lying on the track: the player's pulled load driving through it gathers it, once.
class ChestKey : public engine::Component {
 public:
  engine::Template particle;  // the collect effect
  bool isKeyGathered = false;

  void OnTriggerEnter(engine::Collider* other) override;
  void GatherKey();
};
