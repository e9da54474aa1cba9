/*
 * Keeps the index of the live camera in one shared object; changing the camera only stores the new
 * number.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The runner cameras: which one is live.
class CameraController : public engine::Component {
 public:
  static inline engine::Ref<CameraController> Instance;
  int activeCamera = 0;
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance.get() == this) Instance = nullptr;
  }
  void ChangeCamera(int index) { activeCamera = index; }
};
