/*
 * Copies this environment's light values into the global render settings and the main light on
 * enabling, so the last one enabled wins.
 */
#include "game/scene/EnvironmentLook.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

void EnvironmentLook::OnEnable() {
  RenderSettings::skyTopColor = skyTop;
  RenderSettings::skyHorizonColor = skyHorizon;
  RenderSettings::ambientLight = ambientSky;
  RenderSettings::ambientGroundColor = ambientGround;
  // Without a main light, only sky and ambient change.
  if (Light* l = Light::Main()) {
    l->color = sun;
    l->intensity = sunIntensity;
    l->transform()->SetRotation(Quaternion::Euler(sunEuler));
  }
}
