/*
 * Writes each app event to the shared log by name alone, whether or not Initialize has been
 * called.
 */
#include "platform/publisher/LocalAppEvents.h"

#include <string>

namespace platform {

LocalAppEvents::LocalAppEvents(std::shared_ptr<ServiceCallLog> log) : log_(std::move(log)) {}

void LocalAppEvents::LogEvent(std::string_view name) {
  ServiceCall entry = ServiceCall::object();
  entry["service"] = "appevent";
  entry["call"] = "Event";
  entry["name"] = std::string(name);
  log_->Record(std::move(entry));
}

}  // namespace platform
