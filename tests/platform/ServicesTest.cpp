/*
 * Tests the complete set of local services as a game would use them, built by one call from a data
 * folder, a remote config file and publisher settings. The aggregate is moved before use, and
 * everything after that goes through the moved object. Tick drives the simulated ads, while calls
 * to the three reporting services meet in one log that is drained once. A single warning list is
 * shared by the settings and the services and must hold one entry at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/Services.h"
#include "tests/platform/TempDir.h"

using namespace platform;

TEST(LocalServices, WiredTogetherOnTheDataFolder) {
  TempDir dir;
  TempDir::Write(dir / "remote.json", R"({"Test_Mode_On": "false", "Gold_Multiplier": 3})");
  // Here interstitialSeconds is text on purpose: it must fall back to the default with one
  // warning, without spoiling the other settings.
  TempDir::Write(dir / "settings.json", R"({"adAppKey": "0badc0de", "rewardedVideoSeconds": 0.1,
                                            "timeUrl": "http://127.0.0.1:9/v2/time",
                                            "attributionTokens": {"10": "abc123"},
                                            "interstitialSeconds": "long"})");
  std::vector<std::string> warnings;
  WarningSink warn = [&](std::string_view m) { warnings.emplace_back(m); };
  PublisherSettings settings = PublisherSettings::LoadFile(dir / "settings.json", warn);
  EXPECT_EQ(warnings.size(), 1u);  // the text where a number belongs
  EXPECT_EQ(settings.interstitialSeconds, PublisherSettings{}.interstitialSeconds);
  EXPECT_EQ(settings.AttributionToken(10), "abc123");
  EXPECT_EQ(settings.AttributionToken(20), std::nullopt);

  std::vector<std::string> hapticLines;
  Services services = MakeLocalServices(dir.Path() / "data", dir / "remote.json", settings, warn,
                                        [&](std::string_view l) { hapticLines.emplace_back(l); });
  // Moving must leave the links between services intact; a service that pointed into the old
  // aggregate would fail in the steps below.
  Services moved = std::move(services);  // the game keeps the aggregate wherever it likes

  EXPECT_FALSE(moved.remoteConfig->GetBool("Test_Mode_On", true));
  EXPECT_EQ(moved.remoteConfig->GetInt("Gold_Multiplier", 1), 3);
  EXPECT_EQ(moved.networkTime->Url(), "http://127.0.0.1:9/v2/time");

  // A value of -1 means no result yet, and the loop below uses it to decide when to stop.
  int rewarded = -1;
  moved.ads->Events().rewardedResult.Subscribe([&](RewardedResult r) { rewarded = static_cast<int>(r); });
  moved.ads->Init(moved.settings.adAppKey);
  moved.Tick(0.016f);
  EXPECT_EQ(moved.localAds->AppKey(), "0badc0de");
  ASSERT_TRUE(moved.ads->ShowRewardedVideo());
  // The video is set to 0.1 seconds, so at 0.016 a tick it should end after about 7 ticks; 30 is
  // the upper bound, so a lost result fails the test instead of hanging it.
  for (int i = 0; i < 30 && rewarded < 0; ++i) moved.Tick(0.016f);
  EXPECT_EQ(rewarded, static_cast<int>(RewardedResult::Finished));

  moved.analytics->LevelStarted(1);
  moved.appEvents->LogEvent("Level 5 Completed");
  moved.attribution->TrackEvent("abc123");
  // One drain returns the calls of all three services in the order made, so index 1 is the app
  // event.
  auto calls = moved.DrainCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1]["service"], "appevent");
  EXPECT_EQ(TempDir::Lines(dir.Path() / "data" / "analytics.jsonl").size(), 3u);

  moved.haptics->Play(HapticPreset::Success);
  moved.haptics->Play(HapticPreset::Success);
  moved.haptics->Play(HapticPreset::LightImpact);
  // Repeats of a preset are counted one by one: two Success and one LightImpact give a total of 3.
  EXPECT_EQ(moved.localHaptics->Count(HapticPreset::Success), 2u);
  EXPECT_EQ(moved.localHaptics->Total(), 3u);
  EXPECT_EQ(hapticLines.front(), "haptic Success");

  EXPECT_EQ(moved.device->ScreenWidth(), 540);
  EXPECT_EQ(moved.device->ScreenHeight(), 960);
  EXPECT_FALSE(moved.device->IsLanguageChinese());
  moved.localDevice->SetLanguage("zh-TW");
  EXPECT_TRUE(moved.device->IsLanguageChinese());
  // "zu" shares its first letter with "zh", so a match on less than the full language code would
  // show here.
  moved.localDevice->SetLanguage("zu");
  EXPECT_FALSE(moved.device->IsLanguageChinese());

  // Registering a channel is enough to create the file; no notification has to be sent first.
  moved.notifications->RegisterChannel({"default_channel", "Default Channel", "For Generic Notifications"});
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "notifications.json"));
  EXPECT_TRUE(warnings.size() == 1u);
}
