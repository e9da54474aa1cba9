#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/haptics/IHaptics.h"

namespace platform {

// Haptics of a device without a motor: every call is counted, remembered in order and, when a
// sink is given, written to the log ("haptic LightImpact").
class LocalHaptics : public IHaptics {
 public:
  using LogSink = std::function<void(std::string_view line)>;

  explicit LocalHaptics(LogSink log = {});

  bool IsSupported() const override { return false; }
  void Play(HapticPreset preset) override;

  std::size_t Count(HapticPreset preset) const;
  std::size_t Total() const;
  const std::vector<HapticPreset>& Calls() const { return calls_; }
  void Reset();

 private:
  LogSink log_;
  std::array<std::size_t, kHapticPresetCount> counts_{};
  std::vector<HapticPreset> calls_;
};

}  // namespace platform
