// The daily gift through the real executable, with network time from a loopback server this test
// runs (--time-url): a claim pays once, a second claim within the wait pays nothing, and with no
// time server the box stays shut while the game plays on.
#include <gtest/gtest.h>

#include <httplib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class TimeServer {
 public:
  TimeServer() {
    // The reply has no body: the time travels in the Date header alone. It is fixed, so the dates
    // saved in the prefs can be checked as text.
    server_.Get("/v2/time", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Date", "Tue, 14 Nov 2023 22:13:20 GMT");
    });
    // Binding comes before the thread starts, so the port the system picked is known to Url() as
    // soon as the constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits for the listening loop to come up, at most 200 times 5 ms, or about one second.
    for (int i = 0; i < 200 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ~TimeServer() {
    // stop() makes listen_after_bind() return, which lets the join finish. A std::thread destroyed
    // while still joinable would end the whole test program.
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/v2/time"; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
};

struct ScriptRun {
  // Stays -1 when the program did not exit by itself, for example when a signal killed it.
  int status = -1;
  std::vector<json> answers;
  std::string err;
  // The latest answer holding `key` before answer index `before` (all when -1).
  json Last(const std::string& key, int before = -1) const {
    // Starts as null, which is also the result when no answer holds the key. Later matches
    // overwrite earlier ones; with before 2, only answers 0 and 1 are looked at.
    json out;
    for (int i = 0; i < static_cast<int>(answers.size()) && (before < 0 || i < before); ++i)
      if (answers[static_cast<size_t>(i)].contains(key)) out = answers[static_cast<size_t>(i)][key];
    return out;
  }
};

ScriptRun RunScript(const fs::path& data, const std::string& script, const std::string& timeUrl) {
  // Both files lie beside the data folder, not in it: /x/d gives /x/d.script and /x/d.stderr. The
  // folder itself need not exist yet, but its parent must.
  const fs::path file = data.string() + ".script", errFile = data.string() + ".stderr";
  // The temporary stream closes at the end of this statement, so the script is fully on disk
  // before popen starts the program.
  std::ofstream(file) << script;
  // The shell sees the paths and the URL in single quotes, so none of them may contain one. Stderr
  // goes to a file to keep it out of the answers read from the pipe.
  const std::string cmd = std::string(CHAINTUG_BINARY_DIR) + "/app/chaintug/chaintug --headless --data '" +
                          data.string() + "' --seed 3 --time-url '" + timeUrl + "' --script '" + file.string() +
                          "' 2>'" + errFile.string() + "'";
  ScriptRun r;
  FILE* p = popen(cmd.c_str(), "r");
  std::string all;
  char buf[8192];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) all.append(buf, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  std::istringstream is(all);
  // Parsing runs without exceptions: a line that is not JSON becomes a discarded value but keeps
  // its place, so the indexes still follow the order of the output lines.
  for (std::string line; std::getline(is, line);)
    if (!line.empty()) r.answers.push_back(json::parse(line, nullptr, false));
  std::ifstream ef(errFile);
  r.err.assign(std::istreambuf_iterator<char>(ef), {});
  return r;
}

// Level 4 (the menus show from the second level on) and coins-only odds.
const char* kLaunch =
    "remote {\"is_daily_reward_active\":\"true\",\"daily_reward_frequency\":\"1\","
    "\"daily_reward_probability_money_amount\":\"100-0-0*50-100-150\"}\n"
    "setpref LevelCounter int 3\n"
    "ad finished\n";

bool HasEvent(const json& events, const std::string& name) {
  // A null value, which Last returns when no answer matched, has no elements, so the result is
  // then false.
  for (const json& e : events)
    if (e.value("name", "") == name) return true;
  return false;
}

}  // namespace

TEST(DailyRewardScenario, AClaimPaysOnceAndASecondOneWithinTheWaitPaysNothing) {
  TimeServer server;
  const fs::path data = fs::path(::testing::TempDir()) / "scenario_daily_claim";
  // A folder left by an earlier run could already hold a claim, and the box would then start out
  // shut.
  fs::remove_all(data);
  ScriptRun first = RunScript(data,
                              std::string(kLaunch) +
                                  "wait 1\nstate\nclick _dailyRewardButton\nwait 1.5\nclick _openChestButton\n"
                                  "wait 6\nstate\nevents\nprefs\n",
                              server.Url());
  ASSERT_EQ(first.status, 0) << first.err;
  // The script asks four queries: state, state, events and prefs. The indexes 0 and 1 below stand
  // for the two states, before and after the claim, and this check keeps them in range.
  ASSERT_GE(first.answers.size(), 4u);
  const json before = first.answers[0]["state"];
  EXPECT_EQ(before["daily"]["networkTime"], "known");
  EXPECT_EQ(before["daily"]["timerText"], "CLAIM");
  EXPECT_EQ(before["daily"]["available"], true);
  const json after = first.answers[1]["state"];
  EXPECT_EQ(after["daily"]["available"], false);
  EXPECT_EQ(after["daily"]["lastPrize"], "coins");
  EXPECT_EQ(after["daily"]["screenOpen"], false);
  const json events = first.Last("events");
  EXPECT_TRUE(HasEvent(events, "Daily_Reward_started"));
  EXPECT_TRUE(HasEvent(events, "Daily_Reward_completed"));
  // The amount is checked only inside the loop, which would pass if no transaction matched, so the
  // flag proves that one was there.
  bool paid = false;
  for (const json& e : events)
    if (e.value("call", "") == "Transaction" && e.value("source", "") == "get_daily_reward") {
      paid = true;
      EXPECT_EQ(e.value("change", 0), 50);
    }
  EXPECT_TRUE(paid);
  const json prefs = first.Last("prefs");
  const int gold = prefs["GoldCounter"]["int"].get<int>();
  // The network's time (plus the seconds played), as ISO 8601 UTC, and a day later.
  EXPECT_EQ(prefs["LastDailyTime"]["text"].get<std::string>().substr(0, 18), "2023-11-14T22:13:2");
  // Comparing 18 characters leaves out the last digit of the seconds: any time from 22:13:20 to
  // 22:13:29 passes, which gives the claim some seconds of play after the server's time.
  EXPECT_EQ(prefs["NextDailyTime"]["text"].get<std::string>().substr(0, 18), "2023-11-15T22:13:2");

  // The next start, same network time: the box waits, the button is off, nothing more is paid.
  ScriptRun second = RunScript(data, "ad finished\nwait 2\nstate\nprefs\nevents\n", server.Url());
  ASSERT_EQ(second.status, 0) << second.err;
  const json again = second.Last("state");
  EXPECT_EQ(again["daily"]["available"], false);
  EXPECT_EQ(again["daily"]["buttonInteractable"], false);
  // A day is 86400 seconds, and little of it has passed on the server's fixed clock, so a floor of
  // 86000 leaves 400 seconds of slack.
  EXPECT_GT(again["daily"]["waitSeconds"].get<long long>(), 86000);
  // Both runs share the data folder, so an unchanged counter shows that the restart paid nothing.
  EXPECT_EQ(second.Last("prefs")["GoldCounter"]["int"].get<int>(), gold);
  EXPECT_FALSE(HasEvent(second.Last("events"), "Daily_Reward_completed"));
}

TEST(DailyRewardScenario, WithoutATimeServerTheBoxStaysShutAndTheGameRunsOn) {
  int closedPort;
  {
    // The system picks the port, and the probe never starts its listening loop, so a time request
    // sent there gets no answer from it.
    httplib::Server probe;
    closedPort = probe.bind_to_any_port("127.0.0.1");
  }
  const fs::path data = fs::path(::testing::TempDir()) / "scenario_daily_offline";
  fs::remove_all(data);
  ScriptRun r = RunScript(data, std::string(kLaunch) + "wait 1\nstate\nclick _startGameButton\nwait 6\nstate\nprefs\n",
                          "http://127.0.0.1:" + std::to_string(closedPort) + "/v2/time");
  ASSERT_EQ(r.status, 0) << r.err;
  // Answer 0 is the state before the start button is clicked; Last("state") further down gives the
  // one taken after it.
  const json menu = r.answers[0]["state"];
  EXPECT_EQ(menu["daily"]["networkTime"], "failed");
  EXPECT_EQ(menu["daily"]["timerText"], "OFFLINE");
  EXPECT_EQ(menu["daily"]["buttonInteractable"], false);
  EXPECT_EQ(r.Last("state")["isPlaying"], true);
  // No saved claim time means that no claim was recorded while offline.
  EXPECT_FALSE(r.Last("prefs").contains("LastDailyTime"));
  EXPECT_NE(r.err.find("Network time from"), std::string::npos) << r.err;
}
