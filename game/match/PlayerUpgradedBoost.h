#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// One engine visual of the player's car: its sparkles and its flames.
class PlayerUpgradedBoost : public engine::Component {
 public:
  engine::Ref<engine::GameObject> sparkles, flames;
  bool isFlameOn = false;
  int sparklePlays = 0;

  void PlaySparkles() {
    ++sparklePlays;
    if (sparkles) sparkles->SetActive(true);
  }
  void SetEngineFlames(bool on) {
    isFlameOn = on;
    if (flames) flames->SetActive(on);
  }
};
