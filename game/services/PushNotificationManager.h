#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The daily reminders: at its first frame it schedules one notification a day for `dayCount` days
// on the local notification service, at the remote hour, with titles and bodies taken in turn
// from the remote lists. When the remote switch turns this scheduler off, the older milestone
// scheduler on `oldNotificationSystemObject` runs instead.
class PushNotificationManager : public engine::Component {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static constexpr const char* kChannelId = "vantor_push_channel";
  // The most reminders scheduled ahead; a larger remote count is cut to it.
  static constexpr int kMaxDayCount = 60;

  struct NotificationData {
    std::string title;
    std::string body;
    TimePoint notificationDate{};
  };

  int push_notification_time[2] = {19, 19};  // hour, minute
  std::vector<std::string> push_notification_header, push_notification_text;
  bool notification_v2_active = true;
  int dayCount = 30;
  std::string defaultTime = "19:19";
  std::string defaultHeaderTexts, defaultBodyTexts;  // `*`-separated
  engine::Ref<engine::GameObject> oldNotificationSystemObject;

  // RemoteConfigManager's isLocalPushActive ("local_push_active") and localPushNotificationFrequency
  // ("Notification_Day_Frequency"), wired by the scene; unset reads false and 1.
  std::function<bool()> isLocalPushActive;
  std::function<int()> localPushNotificationFrequency;
  // The device clock; unset = the system clock.
  std::function<TimePoint()> clock;

  void Start() override;

  // The permission answers of the device.
  void NotificationAccessGranted();
  void NotificationAccessRejected();

  // ---- the rules, on their own ----
  // "HH:MM" with hour 0..23 and minute 0..59; anything else gives no value.
  static std::optional<std::pair<int, int>> ParseHour(const std::string& text);
  // "%%" becomes "%", then the text is split at `*`, keeping empty entries.
  static std::vector<std::string> SplitList(std::string text);
  // Whole days from the first day to now, plus one; 0 when the first day is not before now.
  static int DifferenceDay(TimePoint firstDay, TimePoint now);
  // Today at the hour, second 0, in local time; moved on by `frequencyDays` when now is later.
  static TimePoint FirstFireTime(TimePoint now, int hour, int minute, int frequencyDays);
  // Local calendar days later (same wall-clock time).
  static TimePoint AddLocalDays(TimePoint t, int days);

  NotificationData BuildRecord(int day, TimePoint now, int differenceDay, int frequencyDays, bool testMode) const;

 private:
  void SendPermissionEvent(const std::string& status, const char* eventName);
  TimePoint Now() const;
};
