#pragma once
// The per-car input record the vehicle controller reads every physics step. Every value is in
// [0, 1] except `steering`, which is in [-1, 1] (negative = left).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class CustomInputManager : public Component {
 public:
  float verticalSpeed = 0.0f;  // gas
  float brake = 0.0f;
  float steering = 0.0f;
  float boost = 0.0f;
  float clutch = 0.0f;
  float handbrake = 0.0f;

  static inline Ref<CustomInputManager> Instance;  // the last one that woke

  void Awake() override { Instance = this; }
};

}  // namespace engine
