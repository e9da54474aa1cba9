#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

// Scene values of the match camera: its offset and the orbit camera's axis factors.
class CustomCameraSettings : public engine::Component {
 public:
  static inline engine::Ref<CustomCameraSettings> Instance;

  engine::Vector3 _cameraOffset{0.f, 9.f, -12.f};
  float _axesForHorizontal = 0.8f;
  float _axesForSemiMajor = 3.f;

  engine::Vector3 GetCameraOffset() const { return _cameraOffset; }
  float GetHorizontalAxes() const { return _axesForHorizontal; }
  float GetSemiMajorAxes() const { return _axesForSemiMajor; }

  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance.get() == this) Instance = nullptr;
  }
};
