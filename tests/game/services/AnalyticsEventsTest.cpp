#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/services/AnalyticsEvents.h"
#include "ServicesFixture.h"

using namespace engine;

namespace {
class AnalyticsEventsTest : public ServicesFixture {
 protected:
  void TearDown() override {
    SceneManager::Register(1, "Game", nullptr);
    ServicesFixture::TearDown();
  }
};
}  // namespace

TEST_F(AnalyticsEventsTest, MilestoneLevels) {
  auto* ae = GameObject::Create("AnalyticsEvents")->AddComponent<AnalyticsEvents>();
  S().DrainCalls();
  struct Case {
    int level;
    bool sent;
  } cases[] = {{5, true},   {10, true}, {15, true},  {20, true}, {25, false}, {30, true},  {40, true},
               {45, false}, {50, true}, {51, false}, {0, false}, {1, false},  {100, false}};
  for (auto c : cases) {
    ae->SendCompletedEvent(c.level);
    auto calls = Calls("appanalytics");
    std::vector<std::string> want;
    if (c.sent) want.push_back("Event:level_complete_" + std::to_string(c.level));
    EXPECT_EQ(calls, want) << c.level;
  }
}

TEST_F(AnalyticsEventsTest, ImpressionsAreCountedOnceAcrossSceneReloads) {
  // The game scene carries a copy of the component; every load brings a new one.
  SceneManager::Register(1, "Game", [] { GameObject::Create("AnalyticsEvents")->AddComponent<AnalyticsEvents>(); });
  SceneManager::LoadSceneNow(1);
  AnalyticsEvents* first = AnalyticsEvents::Instance.get();
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < 4; ++i) {
    SceneManager::LoadScene(1);
    Frames(1);
  }
  Frames(1);  // the last copy goes at the end of the frame after its load
  EXPECT_EQ(AnalyticsEvents::Instance.get(), first);
  EXPECT_EQ(FindObjectsOfType<AnalyticsEvents>(true).size(), 1u);  // the copies removed themselves
  EXPECT_EQ(S().impressions->Count(), 1u);
  S().DrainCalls();

  platform::ImpressionData d;
  d.adPlatform = "mediation";
  d.adNetwork = "network";
  d.instanceName = "Rewarded_Video";
  d.adUnit = "rewarded_video";
  d.revenue = 0.0125;
  S().impressions->Raise(d);
  auto calls = S().DrainCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0]["name"], "ad_impression");
  EXPECT_EQ(calls[1]["name"], "custom_ad_impression");
  for (auto& c : calls)
    EXPECT_EQ(c["params"].dump(), R"({"ad_platform":"mediation","ad_source":"network","ad_unit_name":"Rewarded_Video",)"
                                  R"("ad_format":"rewarded_video","value":0.0125,"currency":"USD"})");

  // Right after a load the copy is still there (removed at the end of the frame); it must not
  // forward anything meanwhile.
  SceneManager::LoadSceneNow(1);
  S().impressions->Raise(d);
  EXPECT_EQ(S().DrainCalls().size(), 2u);
  Frames(1);

  // A real rewarded video produces one impression, forwarded as two events.
  S().ads->Init(S().settings.adAppKey);
  Frames(2);
  ASSERT_TRUE(S().ads->ShowRewardedVideo());
  Frames(30);
  EXPECT_EQ(Calls("appanalytics"), (std::vector<std::string>{"Event:ad_impression", "Event:custom_ad_impression"}));
}

TEST_F(AnalyticsEventsTest, DependencyProblemIsLoggedAndCollectionStillEnabled) {
  S().localAppAnalytics->SetDependencyStatus(platform::DependencyStatus::UnavailableMissing);
  S().appAnalytics->SetCollectionEnabled(false);
  std::vector<std::string> errors;
  int id = Debug::AddListener([&](LogLevel l, const std::string& m) {
    if (l == LogLevel::Error) errors.push_back(m);
  });
  GameObject::Create("AnalyticsEvents")->AddComponent<AnalyticsEvents>();
  Debug::RemoveListener(id);
  EXPECT_TRUE(S().appAnalytics->IsCollectionEnabled());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("UnavailableMissing"), std::string::npos);
}
