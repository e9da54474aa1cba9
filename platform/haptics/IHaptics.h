#pragma once
#include "platform/haptics/HapticPreset.h"

namespace platform {

// The device's haptic feedback hook.
class IHaptics {
 public:
  virtual ~IHaptics() = default;
  virtual bool IsSupported() const = 0;
  virtual void Play(HapticPreset preset) = 0;
};

}  // namespace platform
