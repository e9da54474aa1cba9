#pragma once
#include "engine/core/GameObject.h"

class GarageSystem;

// The garage's 3D part of the game scene: a small showroom away from the road with the turning
// display platform (and the carousel's second platform), the display and silhouette templates of
// every car model and toy car, the garage camera with one pose per tab, and the reveal stage of
// newly won cars. Everything goes under `stageRoot` (the garage objects shown while it is open).
class GarageStageBuilder {
 public:
  static void Build(GarageSystem* garage, engine::GameObject* stageRoot);
};
