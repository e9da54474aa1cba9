/*
 * Turns a distance into a fog factor using the global fog settings, and puts all the scene-look
 * settings back to their defaults.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace engine {

float RenderSettings::FogFactor(float d) {
  if (!fog) return 1.f;
  switch (fogMode) {
    case FogMode::Linear:
      // An empty or reversed range becomes a hard edge at the start distance, which also avoids
      // dividing by zero. With the default range, d = 115 gives 85 / 170 = 0.5.
      if (fogEndDistance <= fogStartDistance) return d < fogStartDistance ? 1.f : 0.f;
      return std::clamp((fogEndDistance - d) / (fogEndDistance - fogStartDistance), 0.f, 1.f);
    case FogMode::Exponential:
      return std::clamp(std::exp(-fogDensity * d), 0.f, 1.f);
    case FogMode::ExponentialSquared:
      return std::clamp(std::exp(-(fogDensity * d) * (fogDensity * d)), 0.f, 1.f);
  }
  return 1.f;
}

void RenderSettings::Reset() {
  fog = false;
  fogMode = FogMode::ExponentialSquared;
  fogColor = Color::FromRGBA8(190, 220, 240);
  fogDensity = 0.01f;
  fogStartDistance = 30.f;
  fogEndDistance = 200.f;
  ambientLight = Color::FromRGBA8(112, 122, 142);
  ambientGroundColor = Color::FromRGBA8(66, 60, 56);
  ambientIntensity = 1.f;
  skyTopColor = Color::FromRGBA8(70, 150, 230);
  skyHorizonColor = Color::FromRGBA8(190, 225, 245);
}

}  // namespace engine
