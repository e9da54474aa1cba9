#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The tug-of-war match of one level. Here: the level variant flags and the release of the cars;
// the cars, chains and loads come with the match itself.
class TractionFightManager : public engine::Component {
 public:
  static inline engine::Ref<TractionFightManager> Instance;

  bool isChestLevel = false;
  bool isWreckingBallLevel = false;
  bool isGateSharedLevel = false;
  // True once StartTractionSystem released the cars.
  bool isTractionStarted = false;

  void Awake() override;
  void OnDestroy() override;
  void StartTractionSystem();
};
