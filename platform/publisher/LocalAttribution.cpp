/*
 * Writes each attribution token to the shared log as given, under "name", without checking its
 * form or dropping repeats.
 */
#include "platform/publisher/LocalAttribution.h"

#include <string>

namespace platform {

LocalAttribution::LocalAttribution(std::shared_ptr<ServiceCallLog> log) : log_(std::move(log)) {}

void LocalAttribution::TrackEvent(std::string_view token) {
  ServiceCall entry = ServiceCall::object();
  entry["service"] = "attribution";
  entry["call"] = "Event";
  entry["name"] = std::string(token);
  log_->Record(std::move(entry));
}

}  // namespace platform
