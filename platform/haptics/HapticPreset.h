/*
 * Names the haptic effects and gives each a printable form for logs.
 */
#pragma once
#include <cstddef>
#include <string_view>

namespace platform {

// The device haptic presets the game plays.
enum class HapticPreset {
  // Values run from 0 without gaps because LocalHaptics uses them as array indices.
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
  Failure,
  Success,
};

// Must match the number of enumerators: LocalHaptics sizes its counters with it and ignores
// presets beyond it.
inline constexpr std::size_t kHapticPresetCount = 7;

inline std::string_view ToString(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::LightImpact:
      return "LightImpact";
    case HapticPreset::MediumImpact:
      return "MediumImpact";
    case HapticPreset::HeavyImpact:
      return "HeavyImpact";
    case HapticPreset::RigidImpact:
      return "RigidImpact";
    case HapticPreset::SoftImpact:
      return "SoftImpact";
    case HapticPreset::Failure:
      return "Failure";
    case HapticPreset::Success:
      return "Success";
  }
  // Reached only by a value cast from outside the enumerators.
  return "Unknown";
}

}  // namespace platform
