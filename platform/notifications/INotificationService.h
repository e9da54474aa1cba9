#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "platform/notifications/Notification.h"

namespace platform {

// The device's local notification service.
class INotificationService {
 public:
  virtual ~INotificationService() = default;

  // Registering a channel id again replaces its name, description and importance.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual std::vector<NotificationChannel> Channels() const = 0;

  // Schedules a notification on a channel. With an id, any notification of that id is replaced;
  // without one the service picks a fresh id. Returns the id.
  virtual int Send(const Notification& notification, std::string_view channelId,
                   std::optional<int> id = std::nullopt) = 0;
  // Replaces the content of a known notification; false when the id is unknown.
  virtual bool Update(int id, const Notification& notification, std::string_view channelId) = 0;

  // Forgets the notification of that id, whether still scheduled or already delivered.
  virtual void Cancel(int id) = 0;
  // Forgets every notification that has not fired yet; delivered ones stay.
  virtual void CancelAllScheduled() = 0;
  virtual void CancelAll() = 0;

  // Scheduled until its fire time, Delivered from then on, Unknown for an id never sent or
  // cancelled.
  virtual NotificationStatus Status(int id) const = 0;
  virtual std::optional<ScheduledNotification> Find(int id) const = 0;
  // Every known notification, by id.
  virtual std::vector<ScheduledNotification> All() const = 0;

  // The notification the application was opened from in this launch, if any.
  virtual std::optional<ScheduledNotification> LastOpenedNotification() const = 0;
};

}  // namespace platform
