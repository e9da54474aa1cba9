#pragma once
#include <string_view>

#include "platform/publisher/AnalyticsParams.h"

namespace platform {

// The currency every coin transaction is reported in.
inline constexpr std::string_view kMoneyCurrency = "money";

// The publisher's analytics service. Calls never fail towards the game and never block.
class IAnalytics {
 public:
  virtual ~IAnalytics() = default;

  virtual void Event(std::string_view name, int level, const AnalyticsParams& params) = 0;
  void Event(std::string_view name, int level) { Event(name, level, AnalyticsParams{}); }

  virtual void LevelStarted(int level) = 0;
  virtual void LevelCompleted(int level) = 0;
  virtual void LevelFailed(int level) = 0;

  // `change` is the signed change of the balance, `balance` the balance after it.
  virtual void Transaction(std::string_view currency, int level, long long change, long long balance,
                           std::string_view source) = 0;

  virtual void ShowSettingsView() = 0;

  // The level of the last LevelStarted / LevelCompleted / LevelFailed call, 0 before any.
  virtual int LastRecordedLevel() const = 0;
};

}  // namespace platform
