/*
 * Gives the fixed names of the notification enums. The scheduler writes both kinds to its file but
 * reads back only importances, so renaming one of those makes stored channels load as Default.
 */
#include "platform/notifications/Notification.h"

namespace platform {

std::string_view ToString(NotificationStatus status) {
  switch (status) {
    case NotificationStatus::Unknown:
      return "Unknown";
    case NotificationStatus::Scheduled:
      return "Scheduled";
    case NotificationStatus::Delivered:
      return "Delivered";
  }
  // Reached only by a value outside the enumerators.
  return "Unknown";
}

std::string_view ToString(NotificationImportance importance) {
  switch (importance) {
    case NotificationImportance::None:
      return "None";
    case NotificationImportance::Low:
      return "Low";
    case NotificationImportance::Default:
      return "Default";
    case NotificationImportance::High:
      return "High";
  }
  return "Default";
}

}  // namespace platform
