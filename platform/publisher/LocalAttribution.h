/*
 * Declares an attribution service that keeps no state but the shared log, which must not be null
 * when an event is tracked.
 */
#pragma once
#include <memory>

#include "platform/publisher/IAttribution.h"
#include "platform/publisher/ServiceCallLog.h"

namespace platform {

// Records {"service":"attribution","call":"Event","name":TOKEN}.
class LocalAttribution : public IAttribution {
 public:
  explicit LocalAttribution(std::shared_ptr<ServiceCallLog> log);
  void TrackEvent(std::string_view token) override;

 private:
  std::shared_ptr<ServiceCallLog> log_;
};

}  // namespace platform
