#pragma once
#include <string_view>

namespace platform {

// The social app-event service: named milestone events.
class IAppEvents {
 public:
  virtual ~IAppEvents() = default;
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  virtual void LogEvent(std::string_view name) = 0;
};

}  // namespace platform
