// The reminder schedulers on the local notification service.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/MobileNotificationManager.h"
#include "game/services/NotificationTexts.h"
#include "game/services/PushNotificationManager.h"
#include "game/services/StoredTime.h"
#include "tests/game/services/ServicesFixture.h"

using namespace engine;
using namespace std::chrono;
using Push = PushNotificationManager;

namespace {

// Builds the instant straight from calendar fields in UTC, so expected times do not depend on the
// TZ setting that the fixture changes.
sys_seconds Utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  return sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

// Runs the schedulers against a fixed clock and time zone, so that fire times can be compared
// exactly. Run builds the new scheduler together with the old one it may switch on, and All reads
// back what reached the notification service.
class Schedulers : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    // An unset TZ leaves oldTz empty, and TearDown then removes the variable again.
    if (const char* tz = std::getenv("TZ")) oldTz = tz;
    setenv("TZ", "UTC", 1);  // the local day is the UTC day here
    // The C library keeps its own copy of the zone rules; tzset makes it read the changed
    // variable.
    tzset();
  }
  void TearDown() override {
    if (oldTz.empty()) unsetenv("TZ");
    else setenv("TZ", oldTz.c_str(), 1);
    tzset();
    ServicesFixture::TearDown();
  }
  // The daily scheduler at 10:00 UTC on 1 May 2024, with the remote values set; one frame runs it.
  Push* Run(bool active = true) {
    // Switched off before the component is added, so the old scheduler does nothing unless the new
    // one activates this object.
    GameObject* old = GameObject::Create("oldNotificationSystemObject");
    old->SetActive(false);
    // Reads the member at each call, so a test that moves now also moves the clock of a scheduler
    // already built.
    old->AddComponent<MobileNotificationManager>()->clock = [this] { return now; };
    auto* push = GameObject::Create("PushNotificationManager")->AddComponent<Push>();
    push->oldNotificationSystemObject = old;
    push->isLocalPushActive = [active] { return active; };
    push->localPushNotificationFrequency = [] { return 1; };
    push->clock = [this] { return now; };
    // Three headers against two bodies, so the way a shorter list wraps shows up in the results.
    push->defaultHeaderTexts = "H0*H1*H2";
    push->defaultBodyTexts = "B0*B1";
    Frames(1);
    return push;
  }
  std::vector<platform::ScheduledNotification> All() { return S().notifications->All(); }

  system_clock::time_point now = Utc(2024, 5, 1, 10, 0, 0);
  std::string oldTz;
};

}  // namespace

TEST_F(Schedulers, ThirtyDailyRemindersAtTheHourWithTextsInTurn) {
  S().localRemoteConfig->Set("Notification_Daily_Hour", "18:30");
  Run();
  auto all = All();
  ASSERT_EQ(all.size(), 30u);
  for (int day = 0; day < 30; ++day) {
    SCOPED_TRACE(day);
    EXPECT_EQ(all[day].id, day);
    EXPECT_EQ(all[day].channel, Push::kChannelId);
    // 18:30 is still ahead at 10:00, so the first reminder falls on the same day and the rest
    // follow 24 hours apart.
    EXPECT_EQ(all[day].content.fireTime, Utc(2024, 5, 1 + 0, 18, 30, 0) + days(day));
    EXPECT_EQ(all[day].content.title, "H" + std::to_string(day % 3));
    // The body follows the title's index and wraps only when that is too large. Day 2 has title 2
    // and so body 2 % 2 = 0; day 3 starts again with title 0 and body 0, where a plain day % 2
    // would give body 1.
    const int b = day % 3;
    EXPECT_EQ(all[day].content.text, "B" + std::to_string(b >= 2 ? b % 2 : b));
  }
  // The stored date is the moment the first reminder fires, not the moment it was scheduled.
  EXPECT_EQ(PlayerPrefs::GetString("first_push_date", ""), "2024-05-01T18:30:00Z");
  EXPECT_EQ(PlayerPrefs::GetString("PlayerPrefKeyLocalNotificationStatus", ""), "Accepted");
}

TEST_F(Schedulers, SwitchedOffSchedulesNothingAndTheOldOneStaysOff) {
  Push* push = Run(false);
  EXPECT_TRUE(All().empty());
  EXPECT_FALSE(push->gameObject()->activeSelf());
  EXPECT_FALSE(push->oldNotificationSystemObject->activeSelf());
}

TEST_F(Schedulers, BadHoursFallBackAndAPassedHourMovesOn) {
  struct Case {
    const char* hour;
    sys_seconds first;
  };
  // The first four are rejected for an hour or minute out of range, for not being a number, for a
  // third part and for format characters. They all fall back to 19:19, which is still ahead today.
  const Case cases[] = {{"25:99", Utc(2024, 5, 1, 19, 19, 0)},
                        {"ten", Utc(2024, 5, 1, 19, 19, 0)},
                        {"9:5:1", Utc(2024, 5, 1, 19, 19, 0)},
                        {"%s%n", Utc(2024, 5, 1, 19, 19, 0)},
                        {"09:15", Utc(2024, 5, 2, 9, 15, 0)}};  // already past at 10:00: tomorrow
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hour);
    // Cases share one service and one preference store. Without clearing both, Find(0) could
    // return the previous case's reminder, and the stored first date would carry over.
    S().notifications->CancelAll();
    PlayerPrefs::DeleteAll();
    S().localRemoteConfig->Set("Notification_Daily_Hour", c.hour);
    Run();
    auto n = S().notifications->Find(0);
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(n->content.fireTime, c.first);
  }
}

TEST_F(Schedulers, TestModeFiresTenSecondsApart) {
  S().localRemoteConfig->Set("push_notification_test_mode", "true");
  Run();
  auto all = All();
  ASSERT_EQ(all.size(), 30u);
  // Offsets run from 0 to 290 seconds. The clock type is finer than the whole seconds of a fire
  // time, hence the floor.
  for (int day = 0; day < 30; ++day) EXPECT_EQ(all[day].content.fireTime, floor<seconds>(now) + seconds(10 * day));
}

TEST_F(Schedulers, DayThreeStartsAtTheFourthTextAndALowerCountCancelsTheRest) {
  // From here to the test's clock is 2 days, 14 hours and 41 minutes, which counts as two whole
  // days.
  PlayerPrefs::SetString("first_push_date", "2024-04-28T19:19:00Z");
  S().localRemoteConfig->Set("Notification_Headers", "A*B*C*D*E%%");
  S().localRemoteConfig->Set("Notification_Bodies", "");
  Run();
  ASSERT_EQ(All().size(), 30u);
  // Two whole days since the first day, plus one: the first title is entry 3 (the fourth).
  EXPECT_EQ(S().notifications->Find(0)->content.title, "D");
  // An empty remote list is taken as it is; the default bodies do not step in.
  EXPECT_EQ(S().notifications->Find(0)->content.text, "");

  // Thirty reminders are already scheduled, so ids 5 to 29 must be cancelled for five to remain.
  S().localRemoteConfig->Set("notification_day_count", "5");
  Run();
  auto all = All();
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all.back().id, 4);
  // A count beyond the bound is cut to it.
  S().localRemoteConfig->Set("notification_day_count", "100000");
  Run();
  EXPECT_EQ(All().size(), static_cast<size_t>(Push::kMaxDayCount));
}

TEST_F(Schedulers, EmptyListsGiveEmptyTextsNotACrash) {
  // Used without a GameObject: BuildRecord works from the two lists and its arguments, and must
  // not index into an empty list.
  Push p;
  p.push_notification_header = {};
  p.push_notification_text = {};
  auto r = p.BuildRecord(3, now, 2, 1, false);
  EXPECT_EQ(r.title, "");
  EXPECT_EQ(r.body, "");
  EXPECT_EQ(Push::SplitList(""), std::vector<std::string>{""});
  // An empty entry between two separators is kept, so later entries hold their positions. Only one
  // trailing percent sign is removed.
  EXPECT_EQ(Push::SplitList("a**b%%"), (std::vector<std::string>{"a", "", "b%"}));
  EXPECT_EQ(Push::DifferenceDay(now, now), 0);
  // 71 hours hold two whole days, and one is added to make 3. Equal times are the exception and
  // give 0, not 1.
  EXPECT_EQ(Push::DifferenceDay(now - hours(71), now), 3);
}

TEST_F(Schedulers, TheOldSchedulerRunsWhenTheNewOneIsOffAndCancelsADeliveredSlotByItsId) {
  GameObject* textsObj = GameObject::Create("NotificationTexts");
  // Kept inactive until both lists are set, so that the component wakes with its texts in place.
  textsObj->SetActive(false);
  auto* texts = textsObj->AddComponent<NotificationTexts>();
  texts->notificationHeaderLists = "T0*T1*T2";
  texts->notificationBodyLists = "X0*X1*X2";
  textsObj->SetActive(true);
  S().localRemoteConfig->Set("notification_v2_active", "false");
  Push* push = Run();
  EXPECT_TRUE(push->oldNotificationSystemObject->activeSelf());
  // The frame inside Run only switched the old object on; this one lets its scheduler do its work.
  Frames(1);
  auto all = All();
  ASSERT_EQ(all.size(), 8u);
  const int slotDays[8] = {1, 3, 5, 7, 14, 30, 45, 60};
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(all[i].channel, MobileNotificationManager::kChannelId);
    EXPECT_EQ(all[i].content.fireTime, floor<seconds>(now) + hours(24 * slotDays[i]));
    EXPECT_EQ(all[i].content.title.substr(0, 1), "T");
    // Which entry is picked is left open, but title and body must share it: "T1" goes with "X1".
    EXPECT_EQ(all[i].content.text.substr(1), all[i].content.title.substr(1));
  }

  // A slot whose notification was delivered: that one is cancelled, by the id the service gave.
  auto* old = push->oldNotificationSystemObject->GetComponent<MobileNotificationManager>();
  const int id0 = old->identifiers[0];
  // 25 hours is past the one-day slot and well short of the three-day one, so only slot 0 counts
  // as delivered.
  now += hours(25);  // slot 0 has fired
  // Clears the calls made so far, so a rejected event found below must come from the second Start.
  S().DrainCalls();
  old->clock = [this] { return now; };
  old->Start();
  EXPECT_FALSE(S().notifications->Find(id0).has_value());
  bool rejected = false;
  for (auto& c : S().DrainCalls()) rejected = rejected || c.value("name", "") == "push_notification_rejected";
  EXPECT_TRUE(rejected);
}
