/*
 * Tests that calls to several local services end up in one shared log, both in memory and as lines
 * of JSON in a file. The services hold the same ServiceCallLog, so the order of calls is kept
 * across them. Drain hands over and empties the memory part, while the file goes on growing across
 * runs. The memory part is also bounded, and the log keeps working when its file cannot be
 * written.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/publisher/LocalAnalytics.h"
#include "platform/publisher/LocalAppAnalytics.h"
#include "platform/publisher/LocalAppEvents.h"
#include "platform/publisher/LocalAttribution.h"
#include "platform/publisher/ServiceCallLog.h"
#include "tests/platform/TempDir.h"

using namespace platform;

TEST(ServiceCallLog, CallsAreWrittenAndDrainedInOrder) {
  TempDir dir;
  auto file = dir.Path() / "data" / "analytics.jsonl";  // the folder does not exist yet
  auto log = std::make_shared<ServiceCallLog>(file);
  LocalAnalytics analytics(log);
  LocalAppEvents appEvents(log);
  LocalAttribution attribution(log);

  analytics.LevelStarted(3);
  // Setting "zeta" twice keeps its first position but takes the later value 2. Parameters stay in
  // the order they were set, not sorted, and 0.1f has to be written as 0.1 without the extra
  // digits of a float widened to double.
  analytics.Event("Upgrade_Engine", 3,
                  AnalyticsParams().Set("zeta", 1).Set("alpha", 0.1f).Set("mid", "x").Set("zeta", 2));
  appEvents.LogEvent("RW_Finished");
  analytics.Transaction(kMoneyCurrency, 3, -150, 850, "upgrade_engine");
  attribution.TrackEvent("k3x9qa");
  analytics.Event("Plain", 4);
  analytics.LevelCompleted(3);

  // Compared as text, so the order of keys matters too. An analytics event without parameters
  // still writes an empty params object, whereas the app event has no such key.
  const std::vector<std::string> expected = {
      R"({"service":"analytics","call":"LevelStarted","level":3})",
      R"({"service":"analytics","call":"Event","name":"Upgrade_Engine","level":3,"params":{"zeta":2,"alpha":0.1,"mid":"x"}})",
      R"({"service":"appevent","call":"Event","name":"RW_Finished"})",
      R"({"service":"analytics","call":"Transaction","currency":"money","level":3,"change":-150,"balance":850,"source":"upgrade_engine"})",
      R"({"service":"attribution","call":"Event","name":"k3x9qa"})",
      R"({"service":"analytics","call":"Event","name":"Plain","level":4,"params":{}})",
      R"({"service":"analytics","call":"LevelCompleted","level":3})",
  };
  auto drained = log->Drain();
  ASSERT_EQ(drained.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(drained[i].dump(), expected[i]);
  EXPECT_TRUE(log->Drain().empty());          // a drain empties memory ...
  EXPECT_EQ(TempDir::Lines(file), expected);  // ... the file keeps every line

  analytics.LevelFailed(5);
  EXPECT_EQ(analytics.LastRecordedLevel(), 5);
  ASSERT_EQ(log->Drain().size(), 1u);
  EXPECT_EQ(TempDir::Lines(file).size(), expected.size() + 1);
}

TEST(ServiceCallLog, LogAppendsAcrossRunsAndSurvivesUnwritableFile) {
  TempDir dir;
  auto file = dir.Path() / "analytics.jsonl";
  {
    // Each block ends its log before the next one opens the file, like two runs of the program;
    // two lines at the end show that the second did not truncate the first.
    auto log = std::make_shared<ServiceCallLog>(file);
    LocalAppEvents(log).LogEvent("first run");
  }
  {
    auto log = std::make_shared<ServiceCallLog>(file);
    LocalAppEvents(log).LogEvent("second run");
  }
  EXPECT_EQ(TempDir::Lines(file).size(), 2u);

  // A data "folder" that is a file: the calls still reach memory, with one warning.
  TempDir::Write(dir / "blocker", "x");
  int warnings = 0;
  // The parent of this path is a regular file, so neither the folder nor the log can be created.
  // Two calls follow, yet the warning must come only once.
  auto log = std::make_shared<ServiceCallLog>(dir.Path() / "blocker" / "analytics.jsonl",
                                              [&](std::string_view) { ++warnings; });
  LocalAnalytics analytics(log);
  analytics.LevelStarted(1);
  analytics.LevelStarted(2);
  EXPECT_EQ(log->Drain().size(), 2u);
  EXPECT_EQ(warnings, 1);
}

TEST(ServiceCallLog, MemoryIsBoundedWhenNobodyDrains) {
  // The log gets no file path and no warning sink, and a limit of 3 entries. Five calls come in,
  // so levels 1 and 2 are dropped and 3, 4 and 5 remain.
  auto log = std::make_shared<ServiceCallLog>(std::filesystem::path{}, WarningSink{}, 3);
  LocalAnalytics analytics(log);
  for (int level = 1; level <= 5; ++level) analytics.LevelStarted(level);
  auto drained = log->Drain();
  ASSERT_EQ(drained.size(), 3u);
  EXPECT_EQ(drained.front()["level"], 3);  // the oldest went first
  EXPECT_EQ(log->Dropped(), 2u);
}

TEST(AppAnalytics, EventsOnlyWhileCollecting) {
  auto log = std::make_shared<ServiceCallLog>();
  LocalAppAnalytics app(log);
  // Starts with a different status from the one set below, so the check passes only if the
  // callback really ran, and ran before CheckDependencies returned.
  DependencyStatus seen = DependencyStatus::UnavailableOther;
  app.SetDependencyStatus(DependencyStatus::UnavailableMissing);
  app.CheckDependencies([&](DependencyStatus s) { seen = s; });
  EXPECT_EQ(seen, DependencyStatus::UnavailableMissing);
  EXPECT_FALSE(app.FetchDefaultApp());

  app.SetCollectionEnabled(false);
  // Events logged while collection is off are discarded and not queued: after it is switched on
  // again, only the later one is drained.
  app.LogEvent("dropped");
  app.SetCollectionEnabled(true);
  app.LogEvent("ad_impression", AnalyticsParams().Set("ad_platform", "p").Set("value", 0.0125));
  auto drained = log->Drain();
  ASSERT_EQ(drained.size(), 1u);
  EXPECT_EQ(
      drained[0].dump(),
      R"({"service":"appanalytics","call":"Event","name":"ad_impression","params":{"ad_platform":"p","value":0.0125}})");
}
