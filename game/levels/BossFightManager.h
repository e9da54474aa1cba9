#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The boss fight of a boss level. Here: the release of the cars.
class BossFightManager : public engine::Component {
 public:
  static inline engine::Ref<BossFightManager> Instance;
  bool isBossStarted = false;
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance.get() == this) Instance = nullptr;
  }
  void StartBossSystem() { isBossStarted = true; }
};
