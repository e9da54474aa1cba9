#pragma once
#include <functional>
#include <string_view>

#include "platform/publisher/AnalyticsParams.h"

namespace platform {

// Outcome of the second analytics service's platform dependency check.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdateRequired,
  UnavailableOther,
};

std::string_view ToString(DependencyStatus status);

// The second analytics (app analytics and crash reporting) service that receives ad impressions
// and level milestones.
class IAppAnalytics {
 public:
  virtual ~IAppAnalytics() = default;
  // Calls `done` exactly once with the result of the check.
  virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual bool IsCollectionEnabled() const = 0;
  // Fetches the service's default application object; false when it is not available.
  virtual bool FetchDefaultApp() = 0;
  virtual void LogEvent(std::string_view name, const AnalyticsParams& params) = 0;
  void LogEvent(std::string_view name) { LogEvent(name, AnalyticsParams{}); }
};

}  // namespace platform
