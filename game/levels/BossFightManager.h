#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The boss fight of a boss level. Here: the release of the cars.
class BossFightManager : public engine::Component {
 public:
  static inline engine::Ref<BossFightManager> Instance;
  // Whether boss levels can run the boss fight. Not yet: its boss car, tap timer and track are
  // still to come, and a boss level run here would have no cars and never end, so boss levels
  // play the tug-of-war match meanwhile (still labelled and counted as boss levels).
  static constexpr bool IsFightAvailable() { return false; }
  bool isBossStarted = false;
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance.get() == this) Instance = nullptr;
  }
  void StartBossSystem() { isBossStarted = true; }
};
