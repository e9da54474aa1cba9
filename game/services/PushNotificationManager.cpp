/*
 * Schedules a run of daily reminders each time the component starts. Start reads the settings from
 * the remote config or the defaults, hands over to the older system if the new one is off, and
 * then builds one record per day and sends it under the day number as its id. The first day of the
 * cycle is kept in PlayerPrefs, and its distance from now decides where the rotation of texts
 * continues.
 */
#include "game/services/PushNotificationManager.h"

#include <algorithm>
#include <ctime>

#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/GameServices.h"
#include "game/services/StoredTime.h"

using namespace engine;
using namespace std::chrono;

namespace {

const char* kFirstPushDate = "first_push_date";
const char* kPermissionStatus = "PlayerPrefKeyLocalNotificationStatus";

int LastLevel() {
  const platform::IAnalytics* a = GameServices::Get().analytics.get();
  return a ? a->LastRecordedLevel() : 0;
}

// The stored first day: the written form, or the older serialised-date number.
std::optional<system_clock::time_point> StoredFirstDay() {
  // No value and an unreadable value both return nothing, which makes Start begin a new cycle.
  if (!PlayerPrefs::HasKey(kFirstPushDate)) return std::nullopt;
  const std::string text = PlayerPrefs::GetString(kFirstPushDate, "");
  if (auto t = StoredTime::Parse(text)) return t;
  if (auto t = StoredTime::ParseBinary(text)) return t;
  Debug::LogWarning("Notifications: the stored first day \"" + text + "\" is unreadable; a new cycle starts");
  return std::nullopt;
}

}  // namespace

PushNotificationManager::TimePoint PushNotificationManager::Now() const {
  return clock ? clock() : system_clock::now();
}

std::optional<std::pair<int, int>> PushNotificationManager::ParseHour(const std::string& text) {
  const size_t colon = text.find(':');
  // Exactly one colon is accepted: "9:05" gives 9 and 5, while "1905" and "1:2:3" give nothing.
  if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos) return std::nullopt;
  auto number = [](const std::string& s, int hi) -> std::optional<int> {
    // Digits alone, two at most, so signs and spaces are refused and std::stoi cannot throw or
    // overflow.
    if (s.empty() || s.size() > 2 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int v = std::stoi(s);
    if (v > hi) return std::nullopt;
    return v;
  };
  auto h = number(text.substr(0, colon), 23);
  auto m = number(text.substr(colon + 1), 59);
  if (!h || !m) return std::nullopt;
  return std::pair{*h, *m};
}

std::vector<std::string> PushNotificationManager::SplitList(std::string text) {
  // The search resumes behind the "%" just written, so "%%%%" becomes "%%" and does not collapse
  // to a single sign.
  for (size_t at = text.find("%%"); at != std::string::npos; at = text.find("%%", at + 1)) text.replace(at, 2, "%");
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    const size_t star = text.find('*', from);
    // Empty entries are kept: "a**b" gives three, and an empty text gives one empty entry, so the
    // result always has at least one.
    out.push_back(text.substr(from, star == std::string::npos ? std::string::npos : star - from));
    if (star == std::string::npos) break;
    from = star + 1;
  }
  return out;
}

int PushNotificationManager::DifferenceDay(TimePoint firstDay, TimePoint now) {
  // The stored day is a planned fire time and may still lie ahead; until it has passed the
  // difference is 0.
  if (firstDay >= now) return 0;
  // Started days count: 1 hour after the first day gives 1, and 30 hours give 30 / 24 = 1 whole
  // day plus 1, so 2.
  const long long whole = duration_cast<hours>(now - firstDay).count() / 24;
  return static_cast<int>(std::clamp<long long>(whole + 1, 0, 1000000));
}

PushNotificationManager::TimePoint PushNotificationManager::AddLocalDays(TimePoint t, int days) {
  const std::time_t tt = system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  // Moves the calendar day instead of adding 24 hours, so the reminder keeps its local clock time
  // across a daylight saving change. mktime carries a day past the month's end into the next
  // month, and the -1 below lets it work out whether daylight saving applies.
  tm.tm_mday += days;
  tm.tm_isdst = -1;
  return system_clock::from_time_t(std::mktime(&tm));
}

PushNotificationManager::TimePoint PushNotificationManager::FirstFireTime(TimePoint now, int hour, int minute,
                                                                          int frequencyDays) {
  const std::time_t tt = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&tt, &tm);
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = 0;
  tm.tm_isdst = -1;
  TimePoint t = system_clock::from_time_t(std::mktime(&tm));
  // With 19:19 and a frequency of 1, a start at 18:00 gives today and a start at 20:00 gives
  // tomorrow. A start at exactly that time still gives today.
  if (now > t) t = AddLocalDays(t, frequencyDays);
  return t;
}

PushNotificationManager::NotificationData PushNotificationManager::BuildRecord(int day, TimePoint now,
                                                                               int differenceDay, int frequencyDays,
                                                                               bool testMode) const {
  NotificationData data;
  const TimePoint t = FirstFireTime(now, push_notification_time[0], push_notification_time[1], frequencyDays);
  const size_t headers = push_notification_header.size(), bodies = push_notification_text.size();
  // Adding the days since the first day makes a later start carry on through the texts instead of
  // beginning again at the first.
  const size_t k = static_cast<size_t>(std::max(differenceDay, 0)) + static_cast<size_t>(day);
  // Empty lists give empty texts rather than a division by zero.
  if (headers > 0) {
    data.title = push_notification_header[k % headers];
    if (bodies > 0) {
      // The body follows the header's index, so lists of equal length stay paired. With 4 headers
      // and 3 bodies, k = 7 takes header 3 and wraps to body 0.
      size_t b = k % headers;
      if (b >= bodies) b %= bodies;
      data.body = push_notification_text[b];
    }
  }
  // Test mode squeezes the days into steps of ten seconds: day 0 is due now and day 3 after 30
  // seconds.
  data.notificationDate = testMode ? now + seconds(10LL * day) : AddLocalDays(t, day);
  return data;
}

void PushNotificationManager::Start() {
  // An unset callback counts as switched off, like one that returns false.
  if (!(isLocalPushActive && isLocalPushActive())) {
    gameObject()->SetActive(false);
    return;
  }
  platform::Services& services = GameServices::Get();
  const platform::IRemoteConfig* rc = services.remoteConfig.get();
  platform::INotificationService* notifications = services.notifications.get();

  const std::string hourText = rc ? rc->Get("Notification_Daily_Hour", defaultTime) : defaultTime;
  auto hour = ParseHour(hourText);
  if (!hour) {
    Debug::LogWarning("Notifications: the daily hour \"" + hourText + "\" is not HH:MM, 19:19 is used");
    hour = std::pair{19, 19};
  }
  push_notification_time[0] = hour->first;
  push_notification_time[1] = hour->second;
  push_notification_header = SplitList(rc ? rc->Get("Notification_Headers", defaultHeaderTexts) : defaultHeaderTexts);
  push_notification_text = SplitList(rc ? rc->Get("Notification_Bodies", defaultBodyTexts) : defaultBodyTexts);
  notification_v2_active = rc ? rc->GetBool("notification_v2_active", true) : true;
  const int remoteCount = rc ? rc->GetInt("notification_day_count", 30) : 30;
  // Keeps a remote count within 0 to kMaxDayCount, the range of ids that the clean-up below
  // covers.
  dayCount = std::clamp(remoteCount, 0, kMaxDayCount);
  if (dayCount != remoteCount)
    Debug::LogWarning("Notifications: notification_day_count " + std::to_string(remoteCount) + " is cut to " +
                      std::to_string(dayCount));

  // Done before the return below, so that the older scheduler is active exactly when this one is
  // switched off.
  if (oldNotificationSystemObject) oldNotificationSystemObject->SetActive(!notification_v2_active);
  if (!notification_v2_active || !notifications) return;

  if (auto opened = notifications->LastOpenedNotification()) {
    platform::AnalyticsParams params;
    params.Set("header", opened->content.title).Set("text", opened->content.text);
    if (auto* a = services.analytics.get()) a->Event("push_notification_tapped", LastLevel(), params);
  }
  notifications->RegisterChannel(
      {kChannelId, "Default Channel", "Generic notifications", platform::NotificationImportance::Default});
  // The desktop and the local service never ask the player: notifications are allowed.
  NotificationAccessGranted();

  const TimePoint now = Now();
  const std::optional<TimePoint> stored = StoredFirstDay();
  // Without a stored day, now stands in for it and the difference is 0.
  const int differenceDay = DifferenceDay(stored.value_or(now), now);
  int frequency = localPushNotificationFrequency ? localPushNotificationFrequency() : 1;
  // A frequency of 0 would leave a daily time that has already passed in the past, and a negative
  // one would move it further back.
  if (frequency < 1) {
    Debug::LogWarning("Notifications: Notification_Day_Frequency " + std::to_string(frequency) + " counts as 1");
    frequency = 1;
  }
  const bool testMode = rc ? rc->GetBool("push_notification_test_mode", false) : false;

  // A lower count than before leaves no reminders behind it.
  for (int id = dayCount; id < kMaxDayCount; ++id)
    if (auto n = notifications->Find(id); n && n->channel == kChannelId) notifications->Cancel(id);

  // The day is also the notification's id, so cancelling it first replaces the reminder left by an
  // earlier start.
  for (int day = 0; day < dayCount; ++day) {
    notifications->Cancel(day);
    const NotificationData data = BuildRecord(day, now, differenceDay, frequency, testMode);
    platform::Notification n;
    n.title = data.title;
    n.text = data.body;
    n.fireTime = floor<seconds>(data.notificationDate);
    notifications->Send(n, kChannelId, day);
    if (day == 0) {
      const TimePoint t = FirstFireTime(now, push_notification_time[0], push_notification_time[1], frequency);
      // The cycle's first day stays while the next fire time is fewer than dayCount days after it.
      // With 30 days, a gap of 29 keeps the stored day and a gap of 30 stores t as the new one.
      const bool keep = stored && duration_cast<hours>(t - *stored).count() / 24 < dayCount;
      if (!keep) PlayerPrefs::SetString(kFirstPushDate, StoredTime::Format(t));
    }
  }
}

void PushNotificationManager::SendPermissionEvent(const std::string& status, const char* eventName) {
  // Start reports access on each run, so the last status is remembered and an event goes out only
  // when it changes.
  if (PlayerPrefs::GetString(kPermissionStatus, "") == status) return;
  PlayerPrefs::SetString(kPermissionStatus, status);
  if (auto* a = GameServices::Get().analytics.get()) a->Event(eventName, LastLevel());
}

void PushNotificationManager::NotificationAccessGranted() {
  SendPermissionEvent("Accepted", "push_notification_accepted");
}

void PushNotificationManager::NotificationAccessRejected() {
  SendPermissionEvent("Rejected", "push_notification_rejected");
}
