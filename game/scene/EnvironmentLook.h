#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

// The light of an environment: sky gradient, ambient light and the sun's colour, strength and
// direction, applied when the environment is shown (the fog is the theme controller's).
class EnvironmentLook : public engine::Component {
 public:
  engine::Color skyTop, skyHorizon, ambientSky, ambientGround, sun;
  float sunIntensity = 0.9f;
  engine::Vector3 sunEuler{50.f, -30.f, 0.f};
  void OnEnable() override;
};
