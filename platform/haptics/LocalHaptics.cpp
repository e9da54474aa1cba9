/*
 * Records haptic requests instead of playing them: Play feeds the counters, the ordered call list
 * and the optional log, which the queries read and Reset clears except for the log.
 */
#include "platform/haptics/LocalHaptics.h"

#include <string>

namespace platform {

LocalHaptics::LocalHaptics(LogSink log) : log_(std::move(log)) {}

void LocalHaptics::Play(HapticPreset preset) {
  auto index = static_cast<std::size_t>(preset);
  // A value cast from outside the enum is dropped entirely, so it is neither counted nor logged.
  if (index >= counts_.size()) return;
  ++counts_[index];
  // Keep the call list bounded in a long session; the counts stay exact.
  if (calls_.size() < 100000) calls_.push_back(preset);
  if (log_) log_("haptic " + std::string(ToString(preset)));
}

std::size_t LocalHaptics::Count(HapticPreset preset) const {
  auto index = static_cast<std::size_t>(preset);
  return index < counts_.size() ? counts_[index] : 0;
}

// Sums the counters rather than using the size of calls_, which stops growing at its limit.
std::size_t LocalHaptics::Total() const {
  std::size_t total = 0;
  for (auto count : counts_) total += count;
  return total;
}

void LocalHaptics::Reset() {
  counts_.fill(0);
  calls_.clear();
}

}  // namespace platform
