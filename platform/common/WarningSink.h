#pragma once
#include <functional>
#include <string_view>

namespace platform {

// Where a platform service reports a condition it recovered from (a malformed file, a failed
// write). Services never throw at the game; they fall back and say so here. May be empty.
using WarningSink = std::function<void(std::string_view message)>;

inline void Warn(const WarningSink& sink, std::string_view message) {
  if (sink) sink(message);
}

}  // namespace platform
