// The daily gift: its rules on their own, then the gift button and box screen as the game scene
// builds them, with network time from a loopback server the test controls.
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/DailyRewardManager.h"
#include "game/economy/DailyRewardRules.h"
#include "game/scene/DailyRewardScreenBuilder.h"
#include "game/services/ScopedLocalServices.h"
#include "game/services/ServiceLinks.h"
#include "game/services/TavikGamesManager.h"
#include "platform/http/HttpDate.h"
#include "platform/publisher/LocalAdService.h"

using namespace engine;
using namespace std::chrono;
using Rules = DailyRewardRules;

namespace {

system_clock::time_point Utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  return time_point_cast<system_clock::duration>(sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} +
                                                 seconds{s});
}

// The tests read old local-time texts as UTC, whatever the machine's zone.
class UtcZone {
 public:
  UtcZone() {
    if (const char* tz = std::getenv("TZ")) old_ = tz, had_ = true;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  ~UtcZone() {
    if (had_) setenv("TZ", old_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

}  // namespace

TEST(DailyRewardRules, TierByLevelCounter) {
  struct Case {
    int levelCounter, groups, tier;
  };
  const Case cases[] = {{0, 4, 1},   {9, 4, 1},  {10, 4, 2}, {19, 4, 2}, {20, 4, 3},
                        {500, 4, 3}, {-3, 4, 1}, {12, 2, 1}, {5, 1, 0}};
  for (const Case& c : cases) EXPECT_EQ(Rules::Tier(c.levelCounter, c.groups), c.tier) << c.levelCounter;
}

TEST(DailyRewardRules, OddsMapTheDrawToWheelsSpoilerOrCoins) {
  const std::vector<float> p = {50, 30, 20};
  for (int r = 1; r <= 100; ++r) {
    const int want = r <= 20 ? Rules::kLegendWheels : r <= 50 ? Rules::kLegendSpoiler : Rules::kCoins;
    EXPECT_EQ(Rules::Outcome(r, p), want) << r;
  }
}

TEST(DailyRewardRules, TablesAndTheirRepairs) {
  Rules::Tables t = Rules::ParseTables("60-20-20*50-100-150*500-600-700", 10);
  EXPECT_EQ(t.tier, 2);
  EXPECT_EQ(t.possibilites, (std::vector<float>{60, 20, 20}));
  EXPECT_EQ(t.rewards, (std::vector<int>{500, 600, 700}));
  EXPECT_TRUE(t.warnings.empty());

  // Short groups are completed with their last number, garbage counts 0; each repair is told.
  Rules::Tables shortOnes = Rules::ParseTables("60-x*50", 0);
  EXPECT_EQ(shortOnes.possibilites, (std::vector<float>{60, 0, 0}));
  EXPECT_EQ(shortOnes.rewards, (std::vector<int>{50, 50, 50}));
  EXPECT_EQ(shortOnes.warnings.size(), 3u);
  // No tier group at all pays nothing rather than reading past the list.
  Rules::Tables none = Rules::ParseTables("", 3);
  EXPECT_EQ(none.rewards, (std::vector<int>{0, 0, 0}));
  EXPECT_FALSE(none.warnings.empty());
}

TEST(DailyRewardRules, WaitCountdownAndAvailability) {
  EXPECT_EQ(Rules::WaitSeconds(1), 24 * 3600);
  EXPECT_EQ(Rules::WaitSeconds(2), 12 * 3600);
  EXPECT_EQ(Rules::WaitSeconds(0), 24 * 3600);
  EXPECT_EQ(Rules::WaitSeconds(-4), 24 * 3600);
  EXPECT_EQ(Rules::Countdown(12 * 3600), "12:00:00");
  EXPECT_EQ(Rules::Countdown(24 * 3600), "24:00:00");
  EXPECT_EQ(Rules::Countdown(3661), "01:01:01");
  EXPECT_EQ(Rules::Countdown(-5), "00:00:00");

  const auto now = Utc(2024, 5, 1, 12, 0, 0);
  EXPECT_TRUE(Rules::IsAvailable(false, std::nullopt, now));
  EXPECT_TRUE(Rules::IsAvailable(true, now - seconds(1), now));
  EXPECT_TRUE(Rules::IsAvailable(true, now, now));
  EXPECT_FALSE(Rules::IsAvailable(true, now + seconds(1), now));
}

TEST(DailyRewardRules, StoredTimesAreIsoUtcAndTheOldCultureTextStillReads) {
  UtcZone utc;
  const auto t = Utc(2024, 5, 1, 15, 4, 5);
  EXPECT_EQ(Rules::FormatTime(t), "2024-05-01T15:04:05Z");
  EXPECT_EQ(Rules::ParseTime("2024-05-01T15:04:05Z"), t);
  struct Case {
    const char* text;
    std::optional<system_clock::time_point> want;
  };
  const Case cases[] = {
      {"5/1/2024 3:04:05 PM", t},
      {"05/01/2024 15:04:05", t},
      {"01.05.2024 15:04:05", t},
      {"1.05.2024 15:04:05", t},
      {"2024/05/01 15:04:05", t},
      {"13/05/2024 15:04:05", Utc(2024, 5, 13, 15, 4, 5)},
      {"5/1/2024 12:00:00 AM", Utc(2024, 5, 1, 0, 0, 0)},
      {"5/1/2024 3:04 PM", Utc(2024, 5, 1, 15, 4, 0)},
      {"2024-05-01T25:04:05Z", std::nullopt},
      {"2/30/2024 1:00:00 PM", std::nullopt},
      {"", std::nullopt},
      {"yesterday", std::nullopt},
      {"5/1/2024 13:04:05 PM", std::nullopt},
      {"5/1/1900 1:00:00 PM", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Rules::ParseTime(c.text), c.want) << c.text;
}

namespace {

// A loopback time server whose "Date" the test sets; a switch makes it answer 500.
class TimeServer {
 public:
  TimeServer() {
    server_.Get("/v2/time", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      if (failing_) res.status = 500;
      res.set_header("Date", platform::HttpDate::Format(now_));
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 200 && !server_.is_running(); ++i) std::this_thread::sleep_for(milliseconds(5));
  }
  ~TimeServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  void Set(system_clock::time_point t, bool failing = false) {
    std::lock_guard lock(mutex_);
    now_ = t;
    failing_ = failing;
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/v2/time"; }

 private:
  httplib::Server server_;
  std::thread thread_;
  std::mutex mutex_;
  system_clock::time_point now_ = Utc(2023, 11, 14, 22, 13, 20);
  bool failing_ = false;
  int port_ = -1;
};

// The gift as the game scene builds it, on fresh services and store.
class DailyRewardScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    ServiceLinks::Clear();
    services = std::make_unique<ScopedLocalServices>();
    PlayerPrefs::Open(services->dataDir());
    S().networkTime->SetUrl(server.Url());
    S().networkTime->SetSynchronous(true);
    PrefKeys::LockStatus(PrefKeys::kLegendSpoiler, 0).Set(PrefKeys::kOwned);  // one spoiler left to win
  }
  void TearDown() override {
    Engine::Reset();
    ServiceLinks::Clear();
    PlayerPrefs::Close();
    services.reset();
  }
  platform::Services& S() { return services->services(); }

  // A new game scene: what survives is the store and the server's clock.
  void Launch(int frequency = 1, const std::string& table = "60-20-20*50-100-150*500-600-700") {
    Engine::Reset();
    auto* rc = GameObject::Create("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
    rc->is_daily_reward_active = true;
    rc->daily_reward_frequency = frequency;
    rc->daily_reward_probability_money_amount = table;
    GameObject::Create("TavikGamesManager")->AddComponent<TavikGamesManager>();
    GameObject* canvas = engine::UI::CreateCanvas("Canvas")->gameObject();
    GameObject* holder = GameObject::Create("dailyRewardObject", canvas->transform());
    manager = DailyRewardScreenBuilder::Build(canvas, holder);
    Frames(3);
    S().DrainCalls();
  }
  void Frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) Engine::Tick(dt);
  }
  std::string Label() const { return manager->_timerText->text; }
  bool ButtonOn() const { return manager->_dailyRewardButton->interactable; }
  // Opens the screen and the box with the given ad result, then lets the screen close.
  void Claim(platform::AdScript ad) {
    manager->SetVisibleDailyRewardScreen(true);
    S().localAds->ClearScript();
    S().localAds->Script(ad);
    manager->OpenChestButton();
    Frames(60);
  }
  std::vector<platform::ServiceCall> Analytics() {
    std::vector<platform::ServiceCall> out;
    for (auto& c : S().DrainCalls())
      if (c.value("service", "") == "analytics") out.push_back(c);
    return out;
  }
  static bool Has(const std::vector<platform::ServiceCall>& calls, const std::string& name) {
    for (auto& c : calls)
      if (c.value("name", "") == name) return true;
    return false;
  }

  TimeServer server;
  std::unique_ptr<ScopedLocalServices> services;
  DailyRewardManager* manager = nullptr;
};

}  // namespace

TEST_F(DailyRewardScene, FirstStartShowsClaimAndACoinBoxPaysTheTier) {
  PrefKeys::LevelCounter.Set(10);  // level 11: tier 2
  Launch(1, "100-0-0*50-100-150*500-600-700");
  EXPECT_EQ(Label(), "CLAIM");
  EXPECT_TRUE(ButtonOn());
  Claim(platform::AdScript::Finished);
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 500);
  EXPECT_EQ(manager->lastPrize, "coins");
  EXPECT_FALSE(manager->isScreenOpen);
  const auto calls = Analytics();
  EXPECT_TRUE(Has(calls, "Daily_Reward_started"));
  EXPECT_TRUE(Has(calls, "Daily_Reward_completed"));
  bool transaction = false;
  for (auto& c : calls)
    if (c.value("call", "") == "Transaction") {
      transaction = true;
      EXPECT_EQ(c.value("source", ""), "get_daily_reward");
      EXPECT_EQ(c.value("change", 0), 500);
      EXPECT_EQ(c.value("balance", 0), 500);
      EXPECT_EQ(c.value("currency", ""), "money");
    }
  EXPECT_TRUE(transaction);
  // The times are stored in the network's clock, as ISO 8601 UTC: 24 h apart.
  EXPECT_EQ(PrefKeys::LastDailyTime.Get().substr(0, 13), "2023-11-14T22");
  EXPECT_EQ(PrefKeys::NextDailyTime.Get().substr(0, 13), "2023-11-15T22");
  EXPECT_FALSE(ButtonOn());
  EXPECT_TRUE(manager->_isCounterStarted);
}

TEST_F(DailyRewardScene, AFrequencyOfTwoWaitsTwelveHoursAndTheCountdownReopensTheBox) {
  Launch(2, "100-0-0*50-100-150");
  Claim(platform::AdScript::Finished);
  EXPECT_NEAR(static_cast<double>(manager->_difference), 12 * 3600 - 6, 10);
  EXPECT_EQ(Label().substr(0, 3), "11:");

  // Back after eleven hours by the network: one hour to go.
  server.Set(Utc(2023, 11, 15, 9, 13, 20));
  Launch(2, "100-0-0*50-100-150");
  EXPECT_FALSE(ButtonOn());
  EXPECT_NEAR(static_cast<double>(manager->_difference), 3600, 10);
  // The countdown runs on; at zero the box is there again.
  Frames(36100);
  EXPECT_EQ(Label(), "CLAIM");
  EXPECT_TRUE(ButtonOn());
}

TEST_F(DailyRewardScene, ADeviceClockAheadOpensNothingAndASecondClaimPaysNothing) {
  // The network says 2023 while this machine's clock is years later: only the network counts.
  Launch(1, "100-0-0*50-100-150");
  Claim(platform::AdScript::Finished);
  ASSERT_EQ(PrefKeys::GoldCounter.Get(), 50);
  server.Set(Utc(2023, 11, 14, 23, 13, 20));
  Launch(1, "100-0-0*50-100-150");
  EXPECT_FALSE(ButtonOn());
  EXPECT_NE(Label(), "CLAIM");
  Claim(platform::AdScript::Finished);  // the buttons are off; calling them anyway pays nothing
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 50);
  EXPECT_FALSE(manager->isScreenOpen);
}

TEST_F(DailyRewardScene, AnAdResultOtherThanOneChangesNothing) {
  Launch(1, "100-0-0*50-100-150");
  // The hub answers 0 for a skipped or missing video; any other answer than 1 is no reward either.
  for (platform::AdScript ad : {platform::AdScript::Skipped, platform::AdScript::Unavailable}) {
    Claim(ad);
    EXPECT_EQ(PrefKeys::GoldCounter.Get(), 0);
    EXPECT_FALSE(PrefKeys::LastDailyTime.Exists());
    EXPECT_TRUE(manager->_haveDailyReward);
    manager->SetVisibleDailyRewardScreen(false);
    Frames(40);
  }
  manager->SetVisibleDailyRewardScreen(true);
  for (int result : {0, 2, -1}) manager->ShowReward(result);
  Frames(60);
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 0);
  EXPECT_FALSE(PrefKeys::LastDailyTime.Exists());
  EXPECT_TRUE(manager->isScreenOpen);
}

TEST_F(DailyRewardScene, LegendPrizesGoToTheGarageAndAllOwnedPaysTheirCoins) {
  // Every draw lands on the spoiler: the one locked spoiler is won, then its coins are paid.
  Launch(1, "0-100-0*50-100-150");
  Claim(platform::AdScript::Finished);
  EXPECT_EQ(manager->lastPrize, "legend_spoiler 1");
  EXPECT_EQ(PrefKeys::LockStatus(PrefKeys::kLegendSpoiler, 1).Get(), PrefKeys::kOwned);
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 0);
  EXPECT_TRUE(Has(Analytics(), "Daily_Reward_completed"));

  PrefKeys::LastDailyTime.Delete();
  Launch(1, "0-100-0*50-100-150");
  Claim(platform::AdScript::Finished);
  EXPECT_EQ(manager->lastPrize, "coins");
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 100);

  // Wheels: both sets locked, one is won.
  PrefKeys::LastDailyTime.Delete();
  Launch(1, "0-0-100*50-100-150");
  Claim(platform::AdScript::Finished);
  EXPECT_EQ(manager->lastPrize.rfind("legend_wheels ", 0), 0u);
}

TEST_F(DailyRewardScene, AnOldCultureTextIsReadAndUnknownTimeKeepsTheBoxShut) {
  UtcZone utc;
  PrefKeys::LastDailyTime.Set("11/14/2023 10:00:00 PM");
  PrefKeys::NextDailyTime.Set("11/15/2023 10:00:00 PM");
  Launch();
  EXPECT_FALSE(ButtonOn());
  EXPECT_NEAR(static_cast<double>(manager->_difference), 24 * 3600 - 800, 10);

  // No network time: no box, and the button says why.
  PrefKeys::LastDailyTime.Delete();
  server.Set(Utc(2023, 11, 14, 22, 13, 20), true);
  Launch();
  EXPECT_EQ(Label(), DailyRewardManager::kOfflineText);
  EXPECT_FALSE(ButtonOn());
  Claim(platform::AdScript::Finished);
  EXPECT_EQ(PrefKeys::GoldCounter.Get(), 0);
  EXPECT_FALSE(manager->isScreenOpen);
}
