#pragma once
#include <vector>

#include "engine/core/GameObject.h"

// The looks of the nine environments: ground, roadside, props and landmarks, built from the
// procedural shapes and drawn in batches. Each place goes under its environment object; the
// road itself (asphalt and lane lines) is shared and stays where it is.
class EnvironmentPlaces {
 public:
  // What the map components of a place point at.
  struct Parts {
    engine::GameObject* secondRoadPart = nullptr;  // scenery beyond the finish, moved on for long layouts
    engine::GameObject* finishGate = nullptr;      // the City's gate over the finish line
    std::vector<engine::GameObject*> balloons;     // the Hollywood balloons
  };
  // Builds place `fixedIndex` (0 City .. 8 Japan) under `env`.
  static Parts Build(int fixedIndex, engine::GameObject* env);
};
