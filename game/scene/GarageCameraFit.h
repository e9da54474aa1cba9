#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

// On the garage camera's lens (a child of the posed camera object): keeps the view wide enough
// across on a narrow (portrait) screen, where the vertical field of view grows until the
// horizontal one is at least `minHorizontalFov`; on a landscape screen the lens steps aside by
// `landscapeOffset` so the car stands in the half the lists leave free.
class GarageCameraFit : public engine::Component {
 public:
  float baseFov = 50.f;
  float minHorizontalFov = 50.f;
  engine::Vector3 landscapeOffset{3.2f, 0.6f, -1.5f};
  void LateUpdate() override;
};
