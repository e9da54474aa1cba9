#pragma once
#include "engine/core/Component.h"

// On the player's match car: sounds the horn the player equipped in the garage when the cars are
// released.
class PlayHornOnStart : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  // Times the horn sounded (tests, the console).
  int playedCount = 0;
};
