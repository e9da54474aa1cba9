#pragma once
#include <string_view>

namespace platform {

// The attribution service: milestone events named by their event token.
class IAttribution {
 public:
  virtual ~IAttribution() = default;
  virtual void TrackEvent(std::string_view token) = 0;
};

}  // namespace platform
