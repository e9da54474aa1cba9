/*
 * Tests that scheduled notifications are kept in a file and that their status follows a clock. A
 * test writes through one service and then opens a second on the same path, so what it reads back
 * can only have come from disk. Time is injected through FakeClock where it matters, which lets a
 * test move past a fire time without waiting. Damaged files must cost only the unreadable entries,
 * with a warning, and leave the service usable.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/notifications/LocalNotificationService.h"
#include "tests/platform/TempDir.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

using TimePoint = std::chrono::system_clock::time_point;

// A clock that moves only when a test changes now. The function from Fn() reads now through a
// pointer to this object, so the clock must outlive each service that uses it and must not be
// moved.
struct FakeClock {
  TimePoint now = TimePoint(std::chrono::seconds(1'700'000'000));
  LocalNotificationService::Clock Fn() {
    return [this] { return now; };
  }
};

Notification Note(std::string title, TimePoint at) {
  Notification n;
  n.title = std::move(title);
  // Reads n.title and not title, which has been moved from by now. The emoji checks that text
  // beyond ASCII survives the file.
  n.text = "body of " + n.title + " 🚀";
  n.fireTime = at;
  n.smallIcon = "icon_small";
  n.largeIcon = "icon_large";
  n.style = 2;
  return n;
}

}  // namespace

TEST(LocalNotificationService, ScheduleSurvivesRestart) {
  TempDir dir;
  auto file = dir / LocalNotificationService::kFileName;
  FakeClock clock;
  {
    LocalNotificationService service(file, {}, clock.Fn());
    service.RegisterChannel({"vantor_push_channel", "Default Channel", "Generic notifications"});
    for (int day = 0; day < 3; ++day) {
      // Cancelling an id that was never sent has to be harmless; this is the cancel-then-send
      // pattern for replacing a notification.
      service.Cancel(day);
      // Day 2 fires 24 × 2 + 1 = 49 hours from now, the value checked after the reload.
      service.Send(Note("day " + std::to_string(day), clock.now + std::chrono::hours(24 * day + 1)),
                   "vantor_push_channel", day);
    }
    // Without an explicit id the service picks the next one: ids 0, 1 and 2 are taken, so 3.
    EXPECT_EQ(service.Send(Note("auto", clock.now + 1h), "vantor_push_channel"), 3);
  }
  LocalNotificationService reloaded(file, {}, clock.Fn());
  ASSERT_EQ(reloaded.Channels().size(), 1u);
  EXPECT_EQ(reloaded.Channels()[0].description, "Generic notifications");
  auto all = reloaded.All();
  ASSERT_EQ(all.size(), 4u);
  auto day2 = reloaded.Find(2);
  ASSERT_TRUE(day2.has_value());
  EXPECT_EQ(day2->channel, "vantor_push_channel");
  EXPECT_EQ(day2->content.title, "day 2");
  EXPECT_EQ(day2->content.text, "body of day 2 🚀");
  EXPECT_EQ(day2->content.fireTime, clock.now + 49h);
  EXPECT_EQ(day2->content.style, 2);
  EXPECT_EQ(day2->status, NotificationStatus::Scheduled);
  // Fresh ids continue after the stored ones.
  EXPECT_EQ(reloaded.Send(Note("next", clock.now + 1h), "vantor_push_channel"), 4);
}

TEST(LocalNotificationService, StatusFollowsTheClockAndCancelPersists) {
  TempDir dir;
  auto file = dir / LocalNotificationService::kFileName;
  FakeClock clock;
  LocalNotificationService service(file, {}, clock.Fn());
  service.RegisterChannel({"default_channel", "Default Channel", "For Generic Notifications"});
  int soon = service.Send(Note("soon", clock.now + 10s), "default_channel");
  int later = service.Send(Note("later", clock.now + 24h), "default_channel");
  EXPECT_EQ(service.Status(soon), NotificationStatus::Scheduled);
  EXPECT_EQ(service.Status(999), NotificationStatus::Unknown);

  clock.now += 10s;  // reaching the fire time delivers it
  EXPECT_EQ(service.Status(soon), NotificationStatus::Delivered);
  EXPECT_EQ(service.Status(later), NotificationStatus::Scheduled);

  // Update reports whether the id exists; an unknown one is refused, not created.
  EXPECT_TRUE(service.Update(later, Note("later v2", clock.now + 48h), "default_channel"));
  EXPECT_FALSE(service.Update(999, Note("none", clock.now), "default_channel"));

  service.CancelAllScheduled();  // the delivered one stays
  EXPECT_EQ(service.Status(soon), NotificationStatus::Delivered);
  EXPECT_EQ(service.Status(later), NotificationStatus::Unknown);

  // The first service is still alive here, so the cancellation must have been written at once and
  // not on destruction.
  LocalNotificationService reloaded(file, {}, clock.Fn());
  EXPECT_EQ(reloaded.Status(later), NotificationStatus::Unknown);
  // Unlike CancelAllScheduled, a cancel by id also removes a delivered notification.
  reloaded.Cancel(soon);
  EXPECT_EQ(LocalNotificationService(file, {}, clock.Fn()).All().size(), 0u);
}

TEST(LocalNotificationService, MalformedFileStartsEmptyWithWarning) {
  struct Case {
    const char* name;
    const char* text;
    std::size_t kept;
  };
  // The last case loses only the entry whose id is text; its neighbour with id 4 is kept. Each
  // case gives exactly one warning.
  const Case cases[] = {
      {"truncated", R"({"notifications": [ {"id": 1)", 0},
      {"not an object", "[1, 2]", 0},
      {"one bad entry", R"({"notifications": [{"id": "x"}, {"id": 4, "fireTimeUnix": 1800000000}]})", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto file = dir / LocalNotificationService::kFileName;
    TempDir::Write(file, c.text);
    int warnings = 0;
    // No clock is passed, so the notification sent below is timed against the system clock.
    LocalNotificationService service(file, [&](std::string_view) { ++warnings; });
    EXPECT_EQ(service.All().size(), c.kept);
    EXPECT_EQ(warnings, 1);
    // And it goes on working.
    int id = service.Send(Note("fresh", std::chrono::system_clock::now() + 1h), "c");
    EXPECT_EQ(service.Status(id), NotificationStatus::Scheduled);
  }
}
