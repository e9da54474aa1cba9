#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The toy-car level end and the Valentine's-day event. Here: the zone counter and the map choice.
class ToyCarLevelEndManager : public engine::Component {
 public:
  static inline engine::Ref<ToyCarLevelEndManager> Instance;

  int currentToyCarZone = 0;
  int _currentLevel = 0;
  // Level index of the environment for each event pattern (scene value).
  std::vector<int> _mapSelection = {0, 1, 2, 3, 4, 5, 6, 7, 8};

  void Awake() override;
  void OnDestroy() override;
  // The level index of the environment of the current pattern.
  int GetMapIndex() const;
};
