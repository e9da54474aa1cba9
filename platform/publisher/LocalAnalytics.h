/*
 * Declares an analytics service that writes to a log instead of a network and remembers the level
 * of the latest progress call.
 */
#pragma once
#include <memory>

#include "platform/publisher/IAnalytics.h"
#include "platform/publisher/ServiceCallLog.h"

namespace platform {

// Records every analytics call in the shared service log as
// {"service":"analytics","call":C,...}.
class LocalAnalytics : public IAnalytics {
 public:
  // The log must not be null, since the recording methods use it without a check.
  explicit LocalAnalytics(std::shared_ptr<ServiceCallLog> log);

  using IAnalytics::Event;
  void Event(std::string_view name, int level, const AnalyticsParams& params) override;
  void LevelStarted(int level) override;
  void LevelCompleted(int level) override;
  void LevelFailed(int level) override;
  void Transaction(std::string_view currency, int level, long long change, long long balance,
                   std::string_view source) override;
  void ShowSettingsView() override;
  int LastRecordedLevel() const override { return lastLevel_; }

 private:
  void Progress(const char* call, int level);

  std::shared_ptr<ServiceCallLog> log_;
  // Stays 0 until the first level is started, completed or failed.
  int lastLevel_ = 0;
};

}  // namespace platform
