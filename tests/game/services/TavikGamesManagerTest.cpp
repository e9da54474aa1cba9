#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/services/TavikGamesManager.h"
#include "ServicesFixture.h"

using namespace engine;
using namespace TavikGames;

namespace {
class AdsHubTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    // Set after the base SetUp, which clears the links. They write to this fixture's counters, and
    // the base TearDown clears them again.
    ServiceLinks::activeLevel = [this] { return activeLevel; };
    ServiceLinks::resetLevelPlayTimer = [this] { ++timerResets; };
    ServiceLinks::setRewardedWatched = [this] { ++watched; };
  }
  TavikGamesManager* MakeHub() {
    auto* hub = GameObject::Create("TavikGamesManager")->AddComponent<TavikGamesManager>();
    Frames(2);  // the ad service reports itself initialised on its next tick
    // Drops the calls made during start-up, so a test sees only what it causes itself.
    S().DrainCalls();
    return hub;
  }
  int activeLevel = 6;  // level 7 shown
  int timerResets = 0, watched = 0;
};

// Records each payment of one ad request, so both a missing and a repeated callback show up. The
// callback keeps a pointer to this object, so the object must stay in place for as long as a
// result can still arrive.
struct Request {
  std::vector<int> paid;
  AdsCallDelegate Callback() {
    return [this](int v) { paid.push_back(v); };
  }
};
}  // namespace

TEST_F(AdsHubTest, RewardedResultTable) {
  struct Case {
    RewardedTypes type;
    platform::AdScript result;
    int paid;
    std::vector<std::string> analytics;
  };
  using R = RewardedTypes;
  using A = platform::AdScript;
  // Finished pays 1 and Skipped pays 0 whatever the type; only the analytics differ. Some types
  // send nothing when finished but do report an exit, and None is silent in both cases. Names
  // starting with "Msg" are built from customMessage, which the loop sets to that text.
  const std::vector<Case> cases = {
      {R::None, A::Finished, 1, {}},
      {R::Rewardedx3, A::Finished, 1, {}},
      {R::DailyRewarded, A::Finished, 1, {}},
      {R::DynamicRewarded, A::Finished, 1, {"Dynamic_Reward_Completed"}},
      {R::ShopRewarded, A::Finished, 1, {}},
      {R::Valentines_Day, A::Finished, 1, {"Msg_Completed"}},
      {R::Skip_Normal_Level, A::Finished, 1, {"Skip_Normal_Level_Rewarded_Completed"}},
      {R::Unlock_Garage_Label, A::Finished, 1, {"Msg_Unlocked_Garage_Label_Rewarded_Completed"}},
      {R::Battle_Event, A::Finished, 1, {"Msg_Completed"}},
      {R::None, A::Skipped, 0, {}},
      {R::Rewardedx3, A::Skipped, 0, {"Rewardedx3_Exit"}},
      {R::DailyRewarded, A::Skipped, 0, {"Daily_Reward_Exit"}},
      {R::DynamicRewarded, A::Skipped, 0, {"Dynamic_Reward_Exit"}},
      {R::ShopRewarded, A::Skipped, 0, {"Shop_Reward_Exit"}},
      {R::Valentines_Day, A::Skipped, 0, {"Msg_Exit"}},
      {R::Skip_Normal_Level, A::Skipped, 0, {"Skip_Normal_Level_Reward_Exit"}},
      {R::Unlock_Garage_Label, A::Skipped, 0, {"Msg_Unlocked_Garage_Label_Rewarded_Exit"}},
      {R::Battle_Event, A::Skipped, 0, {"Msg_Exit"}},
  };
  std::vector<Case> all = cases;
  // Adds nine failed cases, one for each type, to the eighteen above.
  for (int t = 0; t <= 8; ++t) all.push_back({static_cast<R>(t), A::Failed, 1, {}});  // Failed pays, says nothing

  auto* hub = MakeHub();
  for (const auto& c : all) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " result " << static_cast<int>(c.result));
    // Removes anything left in the script, so the next video ends with this case's result.
    S().localAds->ClearScript();
    S().localAds->Script(c.result);
    // The counters run on through the whole table, so each case compares the difference.
    int resetsBefore = timerResets, watchedBefore = watched;
    Request req;
    hub->customMessage = "Msg";
    hub->RewardedType = c.type;
    hub->ShowAds(AdvertisingTypes::RewardedAds, req.Callback());
    EXPECT_TRUE(req.paid.empty());  // the result comes on a later frame
    // Thirty frames of 0.1 seconds give the video three seconds to end and report.
    Frames(30);
    EXPECT_EQ(req.paid, std::vector<int>{c.paid});

    std::vector<std::string> wantAnalytics;
    for (auto& n : c.analytics) wantAnalytics.push_back(n);
    std::vector<std::string> gotAnalytics, gotAppEvents;
    // Calls to services other than these two are ignored here.
    for (auto& call : S().DrainCalls()) {
      if (call["service"] == "analytics") {
        EXPECT_EQ(call["call"], "Event");
        // activeLevel is 6, counted from zero, and the hub reports it plus one.
        EXPECT_EQ(call["level"], 7);  // one-based level
        gotAnalytics.push_back(call["name"]);
      } else if (call["service"] == "appevent") {
        gotAppEvents.push_back(call["name"]);
      }
    }
    EXPECT_EQ(gotAnalytics, wantAnalytics);
    bool finished = c.result == A::Finished;
    // A failed video pays like a finished one but must not be reported as finished.
    EXPECT_EQ(gotAppEvents, finished ? std::vector<std::string>{"RW_Finished"} : std::vector<std::string>{});
    // The watched mark and the timer reset go with the payment, so a failed video triggers them
    // and a skipped one does not.
    bool granted = c.result != A::Skipped;
    EXPECT_EQ(watched - watchedBefore, granted ? 1 : 0);
    EXPECT_EQ(timerResets - resetsBefore, granted ? 1 : 0);
  }
}

TEST_F(AdsHubTest, OneVideoPaysOnceAndANewRequestReplacesThePendingOne) {
  auto* hub = MakeHub();
  Request first, second;
  hub->ShowAds(AdvertisingTypes::RewardedAds, first.Callback());
  Frames(30);
  ASSERT_EQ(first.paid, std::vector<int>{1});
  // A stray second result (a mediation layer repeating itself) finds no pending callback.
  S().ads->Events().rewardedResult.Raise(platform::RewardedResult::Finished);
  // The same stray result once more, this time straight into the handler and past the event.
  hub->OnRewardedResult(0);
  EXPECT_EQ(first.paid, std::vector<int>{1});

  // A callback may start the next request at once; that one stays pending.
  hub->ShowAds(AdvertisingTypes::RewardedAds, [&](int v) {
    first.paid.push_back(v);
    // This runs while the hub is still handling the first result. The hub has to let go of the old
    // callback before calling it; clearing it afterwards would wipe the request stored here.
    hub->ShowAds(AdvertisingTypes::RewardedAds, second.Callback());
  });
  Frames(30);
  // The second 1 comes from the outer callback. The nested video has only just begun, so its
  // payment needs another thirty frames.
  EXPECT_EQ(first.paid, (std::vector<int>{1, 1}));
  Frames(30);
  EXPECT_EQ(second.paid, std::vector<int>{1});

  // An unknown result value pays nothing.
  Request third;
  // Puts a callback in place without a video, so the handler can be given a value that no ad
  // produces.
  hub->setAdsReward = third.Callback();
  hub->OnRewardedResult(7);
  // The callback is still called, with 0, so the caller is not left waiting.
  EXPECT_EQ(third.paid, std::vector<int>{0});
}

TEST_F(AdsHubTest, AdsOffAndTestModePayAtOnceWithoutAVideo) {
  auto* hub = MakeHub();
  PlayerPrefs::SetInt("Ads_Status", 1);
  // Outside the administrator mode the testers' switch is ignored: the video plays.
  Request normal;
  hub->ShowAds(AdvertisingTypes::RewardedAds, normal.Callback());
  EXPECT_TRUE(normal.paid.empty());
  const int shown = S().localAds->RewardedShowCount();
  EXPECT_EQ(shown, 1);
  // Drops the callback of the video that is still running. Its result arrives during the frames
  // below and must not pay the new request.
  hub->setAdsReward = nullptr;
  ServiceLinks::isAdminModeOn = [] { return true; };
  Request req;
  hub->ShowAds(AdvertisingTypes::RewardedAds, req.Callback());
  // Paid inside ShowAds, before any frame has run.
  EXPECT_EQ(req.paid, std::vector<int>{1});
  Frames(30);
  EXPECT_EQ(req.paid, std::vector<int>{1});
  // The count still includes the first video, so equality means that no further one was shown.
  EXPECT_EQ(S().localAds->RewardedShowCount(), shown);

  PlayerPrefs::SetInt("Ads_Status", 0);
  ServiceLinks::isTestModeOn = [] { return true; };
  // Removes the hub made above, so that MakeHub's new one becomes the instance. The links and the
  // local services stay, which keeps the test switch on and the show count comparable.
  Engine::Reset();
  hub = MakeHub();  // takes the remote test switch at its first frame
  EXPECT_TRUE(hub->testMode);
  Request test;
  hub->ShowAds(AdvertisingTypes::RewardedAds, test.Callback());
  EXPECT_EQ(test.paid, std::vector<int>{1});
  EXPECT_EQ(S().localAds->RewardedShowCount(), shown);
}

TEST_F(AdsHubTest, NoVideoAvailableNeverCallsBack) {
  auto* hub = MakeHub();
  S().localAds->Script(platform::AdScript::Unavailable);
  Request req;
  hub->ShowAds(AdvertisingTypes::RewardedAds, req.Callback());
  // Ten seconds, far longer than the other tests wait for a result. The callback is not even given
  // a 0, so a caller cannot rely on being answered.
  Frames(100);
  EXPECT_TRUE(req.paid.empty());
  EXPECT_EQ(S().localAds->RewardedShowCount(), 0);
}

TEST_F(AdsHubTest, StartUpInterstitialAndSceneReloads) {
  // The game scene is rebuilt for every level, each time with a new hub.
  bool china = false;
  SceneManager::Register(1, "Game", [&] {
    auto* go = GameObject::Create("TavikGamesManager");
    // Inactive while isChinaBuild is set, because the hub chooses its ad units when it starts.
    go->SetActive(false);
    go->AddComponent<TavikGamesManager>()->isChinaBuild = china;
    go->SetActive(true);
  });
  SceneManager::LoadSceneNow(1);
  TavikGamesManager* first = TavikGamesManager::instance.get();
  ASSERT_NE(first, nullptr);
  // The ad service reports itself ready on a later tick, not during the load.
  EXPECT_FALSE(first->isAdsReady);
  Frames(2);
  EXPECT_TRUE(first->isAdsReady);
  EXPECT_EQ(S().localAds->AppKey(), S().settings.adAppKey);
  // The desktop build uses the iOS ad units; a China build the regional ones.
  EXPECT_EQ(first->rewardedAdUnitId, S().settings.iosUnits.rewarded);
  EXPECT_TRUE(first->richMediaRewardedAdUnitIds.empty());

  // Closing an interstitial resets the level play timer.
  ASSERT_TRUE(S().ads->ShowInterstitial());
  Frames(20);
  EXPECT_EQ(timerResets, 1);

  // A Ref turns false once its object is destroyed, while the plain pointer would dangle after the
  // reloads.
  Ref<TavikGamesManager> old(first);
  china = true;
  // A load takes effect during the frame that follows it, so this replaces the hub three times.
  for (int i = 0; i < 3; ++i) {
    SceneManager::LoadScene(1);
    Frames(1);
  }
  EXPECT_FALSE(old);
  TavikGamesManager* hub = TavikGamesManager::instance.get();
  ASSERT_NE(hub, nullptr);
  EXPECT_TRUE(hub->isAdsReady);  // the service started once; a later hub finds it ready
  EXPECT_EQ(hub->rewardedAdUnitId, S().settings.chinaUnits.rewarded);
  // A hub that stayed subscribed after its scene was gone would handle every later result as well.
  EXPECT_EQ(S().ads->Events().rewardedResult.Count(), 1u);  // the old hubs let go

  Request req;
  hub->ShowAds(AdvertisingTypes::RewardedAds, req.Callback());
  Frames(30);
  EXPECT_EQ(req.paid, std::vector<int>{1});
  // The scene builder refers to the local china flag, so it is unregistered before that goes out
  // of scope.
  SceneManager::Register(1, "Game", nullptr);
}

TEST_F(AdsHubTest, LevelAnalyticsPassThroughAndChallengeLevels) {
  // No hub exists in this test. The level goes through unchanged, unlike in the rewarded events,
  // which add one.
  TavikGamesManager::gameStateEvent(EventTypes::Start, 3);
  TavikGamesManager::gameStateEvent(EventTypes::Complete, 3);
  TavikGamesManager::gameStateEvent(EventTypes::Fail, 4);
  auto calls = S().DrainCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0]["call"], "LevelStarted");
  EXPECT_EQ(calls[1]["call"], "LevelCompleted");
  EXPECT_EQ(calls[2]["call"], "LevelFailed");
  EXPECT_EQ(calls[2]["level"], 4);

  // With a special level active, the same three events become named events. The level passed in is
  // still sent, and the selected challenge level travels separately as a parameter.
  ServiceLinks::isSpecialActive = [] { return true; };
  ServiceLinks::selectedChallengesLevel = [] { return 2; };
  TavikGamesManager::gameStateEvent(EventTypes::Start, 9);
  TavikGamesManager::gameStateEvent(EventTypes::Complete, 9);
  TavikGamesManager::gameStateEvent(EventTypes::Fail, 9);
  calls = S().DrainCalls();
  ASSERT_EQ(calls.size(), 3u);
  const char* names[] = {"Challenge_Level_Started", "Challenge_Level_Completed", "Challenge_Level_Failed"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(calls[i]["call"], "Event");
    EXPECT_EQ(calls[i]["name"], names[i]);
    EXPECT_EQ(calls[i]["level"], 9);
    EXPECT_EQ(calls[i]["params"].dump(), R"({"Special_Level_ID":2})");
  }
}

TEST_F(AdsHubTest, VibrationFollowsTheSwitch) {
  auto* haptics = S().localHaptics;
  TavikGamesManager::vibrationType(VibrateTypes::Heavy);  // "Vibration" absent reads as 0
  PlayerPrefs::SetInt("Vibration", 0);
  TavikGamesManager::vibrationType(VibrateTypes::Success);
  EXPECT_EQ(haptics->Total(), 0u);

  PlayerPrefs::SetInt("Vibration", 1);
  // Goes through the seven types in numeric order. The presets below must appear in the same
  // order, and the two calls made while the switch was off must not appear among them.
  for (int t = 0; t <= 6; ++t) TavikGamesManager::vibrationType(static_cast<VibrateTypes>(t));
  using P = platform::HapticPreset;
  EXPECT_EQ(haptics->Calls(), (std::vector<P>{P::LightImpact, P::MediumImpact, P::HeavyImpact, P::RigidImpact,
                                              P::SoftImpact, P::Failure, P::Success}));
}
