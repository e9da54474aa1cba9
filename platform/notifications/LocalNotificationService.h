#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/common/WarningSink.h"
#include "platform/notifications/INotificationService.h"

namespace platform {

// A local scheduler that stores what is scheduled in a JSON file (written after every change, by
// replacing the file whole) and reads it back at construction. It shows nothing; a notification
// counts as delivered once its fire time has passed by the given clock. A malformed file starts
// an empty schedule with a warning.
class LocalNotificationService : public INotificationService {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  static constexpr const char* kFileName = "notifications.json";

  // `file` empty = memory only. `clock` empty = the system clock.
  explicit LocalNotificationService(std::filesystem::path file, WarningSink warn = {}, Clock clock = {});

  void RegisterChannel(const NotificationChannel& channel) override;
  std::vector<NotificationChannel> Channels() const override;
  int Send(const Notification& notification, std::string_view channelId, std::optional<int> id = std::nullopt) override;
  bool Update(int id, const Notification& notification, std::string_view channelId) override;
  void Cancel(int id) override;
  void CancelAllScheduled() override;
  void CancelAll() override;
  NotificationStatus Status(int id) const override;
  std::optional<ScheduledNotification> Find(int id) const override;
  std::vector<ScheduledNotification> All() const override;
  std::optional<ScheduledNotification> LastOpenedNotification() const override { return opened_; }

  // For tests and the console: pretend the application was opened from this notification.
  void SetOpenedFrom(std::optional<ScheduledNotification> opened) { opened_ = std::move(opened); }
  const std::filesystem::path& File() const { return file_; }

 private:
  struct Entry {
    std::string channel;
    Notification content;
  };

  void Load();
  void Save() const;
  NotificationStatus StatusOf(const Entry& entry) const;
  ScheduledNotification Describe(int id, const Entry& entry) const;

  std::filesystem::path file_;
  WarningSink warn_;
  Clock clock_;
  std::map<std::string, NotificationChannel> channels_;
  std::map<int, Entry> entries_;
  int nextId_ = 1;
  std::optional<ScheduledNotification> opened_;
};

}  // namespace platform
