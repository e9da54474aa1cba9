/*
 * Names dependency states, answers the dependency check and records app analytics events in the
 * shared log. The collection switch is read at each event, so turning it on again does not bring
 * back events dropped earlier.
 */
#include "platform/publisher/LocalAppAnalytics.h"

#include <string>

namespace platform {

std::string_view ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only by a value outside the listed enumerators, such as one cast from an integer.
  return "UnavailableOther";
}

LocalAppAnalytics::LocalAppAnalytics(std::shared_ptr<ServiceCallLog> log) : log_(std::move(log)) {}

void LocalAppAnalytics::CheckDependencies(std::function<void(DependencyStatus)> done) {
  // The callback runs before this method returns, so the caller must be ready for the answer by
  // then. An empty callback is skipped.
  if (done) done(dependencyStatus_);
}

void LocalAppAnalytics::LogEvent(std::string_view name, const AnalyticsParams& params) {
  if (!collecting_) return;
  ServiceCall entry = ServiceCall::object();
  entry["service"] = "appanalytics";
  entry["call"] = "Event";
  entry["name"] = std::string(name);
  entry["params"] = params.ToJson();
  log_->Record(std::move(entry));
}

}  // namespace platform
