#pragma once
#include "engine/core/Color.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide look: fog, ambient light, sky colours.
struct RenderSettings {
  static inline bool fog = false;
  static inline FogMode fogMode = FogMode::ExponentialSquared;
  static inline Color fogColor = Color::FromRGBA8(190, 220, 240);
  static inline float fogDensity = 0.01f;
  static inline float fogStartDistance = 30.f;
  static inline float fogEndDistance = 200.f;
  // Hemisphere ambient: sky colour from above, ground colour from below.
  static inline Color ambientLight = Color::FromRGBA8(112, 122, 142);
  static inline Color ambientGroundColor = Color::FromRGBA8(66, 60, 56);
  static inline float ambientIntensity = 1.f;
  static inline Color skyTopColor = Color::FromRGBA8(70, 150, 230);
  static inline Color skyHorizonColor = Color::FromRGBA8(190, 225, 245);

  // Fog factor (1 = no fog, 0 = all fog) at a distance.
  static float FogFactor(float distance);
  static void Reset();
};

}  // namespace engine
