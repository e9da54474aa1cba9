#pragma once
#include <array>

#include "engine/core/Component.h"
#include "game/match/ContactReceiver.h"

// An obstacle that fades while the camera is inside its trigger: material 1 then, material 0 otherwise.
class FadeObstacle : public engine::Component, public ContactReceiver {
 public:
  std::array<int, 2> _materials{0, 1};  // normal, faded
  int currentMaterial = 0;
  void OnMatchContact(const MatchContact& c) override;
};
