#pragma once
#include <chrono>
#include <string>
#include <string_view>

namespace platform {

enum class NotificationStatus { Unknown, Scheduled, Delivered };
enum class NotificationImportance { None, Low, Default, High };

std::string_view ToString(NotificationStatus status);
std::string_view ToString(NotificationImportance importance);

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  NotificationImportance importance = NotificationImportance::Default;
};

// What a notification shows and when it fires.
struct Notification {
  std::string title;
  std::string text;
  std::chrono::system_clock::time_point fireTime{};
  std::string smallIcon;
  std::string largeIcon;
  int style = 0;
};

// A notification the scheduler knows, with its id and channel.
struct ScheduledNotification {
  int id = 0;
  std::string channel;
  Notification content;
  NotificationStatus status = NotificationStatus::Unknown;
};

}  // namespace platform
