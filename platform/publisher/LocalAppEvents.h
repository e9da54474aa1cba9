#pragma once
#include <memory>

#include "platform/publisher/IAppEvents.h"
#include "platform/publisher/ServiceCallLog.h"

namespace platform {

// Records {"service":"appevent","call":"Event","name":N}. Initialising is not recorded (the game
// does it at every scene load).
class LocalAppEvents : public IAppEvents {
 public:
  explicit LocalAppEvents(std::shared_ptr<ServiceCallLog> log);
  void Initialize() override { initialized_ = true; }
  bool IsInitialized() const override { return initialized_; }
  void LogEvent(std::string_view name) override;

 private:
  std::shared_ptr<ServiceCallLog> log_;
  bool initialized_ = false;
};

}  // namespace platform
