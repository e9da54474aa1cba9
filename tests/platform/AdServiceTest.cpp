/*
 * Checks a simulated ad service that is driven purely by ticks: a show call only queues work, and
 * what happens to the video comes out as signals on later ticks. Most tests share a fixture that
 * starts the service, logs its signals and ad impressions as strings in one ordered list, and then
 * steps time frame by frame. Comparing that list shows order as well as presence. Scripted
 * outcomes choose how the next videos end. The last two tests turn to the subscription side: what
 * happens when handlers come and go, even while a signal is being raised.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/publisher/LocalAdService.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// An initialised simulated ad service that records what it raises, in order.
struct AdFixture {
  // Declared before the service because members are initialised in declaration order and the
  // service's initialiser takes the feed.
  std::shared_ptr<ImpressionFeed> feed = std::make_shared<ImpressionFeed>();
  LocalAdService ads{PublisherSettings{}, feed};
  std::vector<std::string> events;
  std::vector<RewardedResult> results;

  // The handlers capture this, so a fixture has to stay where it was built. Subscribing comes
  // before Init so that the start-up signal is logged too; the single tick delivers it, and the
  // clear lets each test begin with an empty list and a service ready to show.
  AdFixture() {
    auto& e = ads.Events();
    e.sdkInitialized.Subscribe([this] { events.push_back("initialized"); });
    e.rewardedVideoShown.Subscribe([this] { events.push_back("rewardedShown"); });
    e.rewardedVideoClosed.Subscribe([this] { events.push_back("rewardedClosed"); });
    e.rewardedResult.Subscribe([this](RewardedResult r) {
      // The enumerator's number goes into the text, so Failed is logged as "result0".
      events.push_back("result" + std::to_string(static_cast<int>(r)));
      results.push_back(r);
    });
    e.interstitialShown.Subscribe([this] { events.push_back("interstitialShown"); });
    e.interstitialDismissed.Subscribe([this] { events.push_back("interstitialDismissed"); });
    e.interstitialClosed.Subscribe([this] { events.push_back("interstitialClosed"); });
    feed->Subscribe([this](const ImpressionData& d) { events.push_back("impression:" + d.adUnit); });
    ads.Init("4c1e9a7d");
    ads.Tick(kFrame);
    events.clear();
  }

  // Ticks frames until a result arrives or `limit` frames passed; returns the frames ticked.
  int TickUntilResult(int limit = 1000) {
    // Results of earlier shows stay in the list, so only growth past this count ends the wait.
    // Reaching the limit without one gives -1.
    std::size_t before = results.size();
    for (int i = 1; i <= limit; ++i) {
      ads.Tick(kFrame);
      if (results.size() > before) return i;
    }
    return -1;
  }
};

}  // namespace

TEST(LocalAdService, InitIsReportedOnTheNextTick) {
  LocalAdService ads(PublisherSettings{}, nullptr);
  int initialized = 0;
  ads.Events().sdkInitialized.Subscribe([&] { ++initialized; });
  ads.Init("key");
  ads.Init("key");  // a second start does not report twice
  EXPECT_EQ(initialized, 0);
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
  EXPECT_FALSE(ads.ShowRewardedVideo());
  ads.Tick(kFrame);
  ads.Tick(kFrame);
  EXPECT_EQ(initialized, 1);
  EXPECT_TRUE(ads.IsRewardedVideoAvailable());
}

// The numbers for the default 1.5 second video: the starting tick uses up none of it, the
// half-second tick leaves 1.0, and 60 ticks of 1/60 second use up the rest.
TEST(LocalAdService, DefaultVideoFinishesAfterItsDurationOnALaterTick) {
  AdFixture f;
  ASSERT_TRUE(f.ads.ShowRewardedVideo());
  EXPECT_TRUE(f.events.empty());  // nothing from inside the call
  EXPECT_TRUE(f.ads.IsVideoPlaying());
  EXPECT_FALSE(f.ads.IsRewardedVideoAvailable());  // one video at a time
  EXPECT_FALSE(f.ads.ShowRewardedVideo());

  f.ads.Tick(kFrame);  // the frame it starts: shown, never a result
  EXPECT_EQ(f.events, (std::vector<std::string>{"rewardedShown", "impression:rewarded_video"}));
  EXPECT_FLOAT_EQ(f.ads.VideoRemainingSeconds(), 1.5f);
  f.ads.Tick(0.5f);
  EXPECT_NEAR(f.ads.VideoRemainingSeconds(), 1.0f, 1e-5);

  int frames = f.TickUntilResult();
  EXPECT_EQ(frames, 60);  // the remaining second, at 60 frames a second
  EXPECT_EQ(f.results, (std::vector<RewardedResult>{RewardedResult::Finished}));
  // The close is logged after the result, so a result handler runs before the video is reported
  // closed.
  EXPECT_EQ(f.events.back(), "rewardedClosed");
  EXPECT_FALSE(f.ads.IsVideoPlaying());
  EXPECT_TRUE(f.ads.IsRewardedVideoAvailable());
  for (int i = 0; i < 200; ++i) f.ads.Tick(kFrame);
  EXPECT_EQ(f.results.size(), 1u);  // exactly one result per show
}

// Scripted outcomes are used up in order, one per show, and the last is kept: two scripts serve
// three shows as skipped, failed, failed. A script added later then replaces the kept one.
TEST(LocalAdService, ScriptedResultsLastOneStays) {
  AdFixture f;
  f.ads.Script(AdScript::Skipped);
  f.ads.Script(AdScript::Failed);
  const std::vector<RewardedResult> expected = {RewardedResult::Skipped, RewardedResult::Failed,
                                                RewardedResult::Failed};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_TRUE(f.ads.ShowRewardedVideo());
    EXPECT_GT(f.TickUntilResult(), 1);  // never on the tick right after the call
  }
  EXPECT_EQ(f.results, expected);

  f.ads.Script(AdScript::Finished);
  ASSERT_TRUE(f.ads.ShowRewardedVideo());
  f.TickUntilResult();
  EXPECT_EQ(f.results.back(), RewardedResult::Finished);
}

TEST(LocalAdService, FailedVideoIsNeverShown) {
  AdFixture f;
  f.ads.Script(AdScript::Failed);
  ASSERT_TRUE(f.ads.ShowRewardedVideo());
  // The first tick after the call brings nothing and the second brings the failure, with no wait
  // for a video's duration.
  EXPECT_EQ(f.TickUntilResult(), 2);
  EXPECT_EQ(f.events, (std::vector<std::string>{"result0"}));  // no shown, impression or close
}

TEST(LocalAdService, UnavailableMeansNoVideoAndNoResult) {
  AdFixture f;
  // Unavailable takes effect at once instead of waiting its turn behind the queued skip.
  f.ads.Script(AdScript::Skipped);
  f.ads.Script(AdScript::Unavailable);
  EXPECT_FALSE(f.ads.IsRewardedVideoAvailable());
  EXPECT_FALSE(f.ads.ShowRewardedVideo());
  // 300 frames are five seconds, well past the 1.5 seconds a default video lasts, so a late result
  // would be caught.
  EXPECT_EQ(f.TickUntilResult(300), -1);
  EXPECT_TRUE(f.events.empty());

  f.ads.Script(AdScript::Finished);  // the queued skip was dropped with the unavailability
  ASSERT_TRUE(f.ads.ShowRewardedVideo());
  f.TickUntilResult();
  EXPECT_EQ(f.results, (std::vector<RewardedResult>{RewardedResult::Finished}));
}

TEST(LocalAdService, InterstitialRaisesShownThenDismissedAndClosed) {
  AdFixture f;
  ASSERT_TRUE(f.ads.ShowInterstitial());
  // A pending interstitial blocks rewarded videos as well.
  EXPECT_FALSE(f.ads.IsRewardedVideoAvailable());
  for (int i = 0; i < 120; ++i) f.ads.Tick(kFrame);
  EXPECT_EQ(f.events, (std::vector<std::string>{"interstitialShown", "impression:interstitial", "interstitialDismissed",
                                                "interstitialClosed"}));
  f.ads.SetInterstitialReady(false);
  EXPECT_FALSE(f.ads.ShowInterstitial());
}

TEST(LocalAdService, ParseAdScriptWords) {
  EXPECT_EQ(ParseAdScript("finished"), AdScript::Finished);
  EXPECT_EQ(ParseAdScript("skipped"), AdScript::Skipped);
  EXPECT_EQ(ParseAdScript("failed"), AdScript::Failed);
  EXPECT_EQ(ParseAdScript("unavailable"), AdScript::Unavailable);
  // Matching is case-sensitive, and an unknown word gives nullopt rather than a default outcome.
  EXPECT_EQ(ParseAdScript("Finished"), std::nullopt);
}

TEST(ImpressionFeed, SubscribersGetImpressionsUntilTheyUnsubscribe) {
  AdFixture f;
  std::vector<ImpressionData> first, second;
  SubscriptionToken a = f.feed->Subscribe([&](const ImpressionData& d) { first.push_back(d); });
  // Exists before the handler that captures it by reference. The handler first runs on a later
  // tick, when the token has been assigned.
  SubscriptionToken b = 0;
  // The second subscriber leaves from inside its own first call.
  b = f.feed->Subscribe([&](const ImpressionData& d) {
    second.push_back(d);
    f.feed->Unsubscribe(b);
  });
  // Zero is never expected as a real token, which lets it stand for "not subscribed yet".
  ASSERT_NE(a, 0u);
  ASSERT_NE(a, b);

  ASSERT_TRUE(f.ads.ShowRewardedVideo());
  f.TickUntilResult();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(second.size(), 1u);
  const PublisherSettings defaults;
  EXPECT_EQ(first[0].adPlatform, defaults.impressionPlatform);
  EXPECT_EQ(first[0].adNetwork, defaults.impressionNetwork);
  EXPECT_EQ(first[0].instanceName, defaults.rewardedInstanceName);
  EXPECT_EQ(first[0].adUnit, "rewarded_video");
  EXPECT_DOUBLE_EQ(first[0].revenue, defaults.rewardedRevenue);

  EXPECT_TRUE(f.feed->Unsubscribe(a));
  EXPECT_FALSE(f.feed->Unsubscribe(a));
  ASSERT_TRUE(f.ads.ShowRewardedVideo());
  f.TickUntilResult();
  EXPECT_EQ(first.size(), 1u);
  EXPECT_EQ(second.size(), 1u);
}

// Raise(1) logs 1, drops the second handler before its turn and adds a new one that has to wait.
// Raise(2) logs 2, adds another waiting handler, then reaches the one added earlier, which logs
// 100 + 2.
TEST(Signal, HandlerRemovedDuringRaiseIsNotCalled) {
  Signal<int> signal;
  std::vector<int> calls;
  SubscriptionToken second = 0;
  signal.Subscribe([&](int v) {
    calls.push_back(v);
    signal.Unsubscribe(second);
    signal.Subscribe([&](int w) { calls.push_back(100 + w); });  // first called next raise
  });
  second = signal.Subscribe([&](int v) { calls.push_back(-v); });
  signal.Raise(1);
  EXPECT_EQ(calls, (std::vector<int>{1}));
  signal.Raise(2);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 102}));
}
