/*
 * Turns analytics calls into JSON entries and hands them to the shared log. Call builds the common
 * head of an entry, each method adds its own fields, and Record takes the finished entry by move.
 * The level methods go through Progress, which also remembers the level.
 */
#include "platform/publisher/LocalAnalytics.h"

#include <string>

namespace platform {

namespace {
ServiceCall Call(const char* call) {
  ServiceCall entry = ServiceCall::object();
  entry["service"] = "analytics";
  entry["call"] = call;
  return entry;
}
}  // namespace

LocalAnalytics::LocalAnalytics(std::shared_ptr<ServiceCallLog> log) : log_(std::move(log)) {}

void LocalAnalytics::Event(std::string_view name, int level, const AnalyticsParams& params) {
  ServiceCall entry = Call("Event");
  entry["name"] = std::string(name);
  entry["level"] = level;
  entry["params"] = params.ToJson();
  log_->Record(std::move(entry));
}

// The call text is written to the log as it stands, so it must match the name of the public method
// that passes it.
void LocalAnalytics::Progress(const char* call, int level) {
  // Only level progress updates this value; the levels given to Event and Transaction leave it
  // alone.
  lastLevel_ = level;
  ServiceCall entry = Call(call);
  entry["level"] = level;
  log_->Record(std::move(entry));
}

void LocalAnalytics::LevelStarted(int level) { Progress("LevelStarted", level); }
void LocalAnalytics::LevelCompleted(int level) { Progress("LevelCompleted", level); }
void LocalAnalytics::LevelFailed(int level) { Progress("LevelFailed", level); }

void LocalAnalytics::Transaction(std::string_view currency, int level, long long change, long long balance,
                                 std::string_view source) {
  ServiceCall entry = Call("Transaction");
  entry["currency"] = std::string(currency);
  entry["level"] = level;
  entry["change"] = change;
  entry["balance"] = balance;
  entry["source"] = std::string(source);
  log_->Record(std::move(entry));
}

void LocalAnalytics::ShowSettingsView() { log_->Record(Call("ShowSettingsView")); }

}  // namespace platform
