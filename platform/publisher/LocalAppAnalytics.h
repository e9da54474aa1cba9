#pragma once
#include <memory>

#include "platform/publisher/IAppAnalytics.h"
#include "platform/publisher/ServiceCallLog.h"

namespace platform {

// Records {"service":"appanalytics","call":"Event","name":N,"params":{...}} while collection is
// enabled (events sent while it is disabled are dropped, as the real service does). The
// dependency check answers at once with a settable status (Available by default).
class LocalAppAnalytics : public IAppAnalytics {
 public:
  explicit LocalAppAnalytics(std::shared_ptr<ServiceCallLog> log);

  void CheckDependencies(std::function<void(DependencyStatus)> done) override;
  void SetCollectionEnabled(bool enabled) override { collecting_ = enabled; }
  bool IsCollectionEnabled() const override { return collecting_; }
  bool FetchDefaultApp() override { return dependencyStatus_ == DependencyStatus::Available; }
  using IAppAnalytics::LogEvent;
  void LogEvent(std::string_view name, const AnalyticsParams& params) override;

  void SetDependencyStatus(DependencyStatus status) { dependencyStatus_ = status; }

 private:
  std::shared_ptr<ServiceCallLog> log_;
  DependencyStatus dependencyStatus_ = DependencyStatus::Available;
  bool collecting_ = true;
};

}  // namespace platform
