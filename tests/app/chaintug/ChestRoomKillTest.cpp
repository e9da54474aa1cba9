// A chest-room prize survives the game being killed (SIGKILL) right after the tap that paid it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string Binary() { return std::string(CHAINTUG_BINARY_DIR) + "/app/chaintug/chaintug"; }
std::string Remote() { return std::string(CHAINTUG_SOURCE_DIR) + "/tests/scenarios/remote/fixed_x3.json"; }

// Runs the headless game on a script fed through standard input; once a line of its output holds
// `killWhen`, the game is killed with SIGKILL. Returns that line (or the last one).
std::string RunAndKill(const fs::path& data, const std::string& script, const std::string& killWhen) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[1]);
    close(out[0]);
    const std::string d = data.string(), r = Remote(), b = Binary();
    execl(b.c_str(), b.c_str(), "--headless", "--data", d.c_str(), "--seed", "3", "--remote", r.c_str(), "--script",
          "-", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  FILE* w = fdopen(in[1], "w");
  std::fputs(script.c_str(), w);
  std::fflush(w);
  FILE* rd = fdopen(out[0], "r");
  std::string line, last;
  char buf[1 << 16];
  while (std::fgets(buf, sizeof buf, rd)) {
    line += buf;
    if (line.empty() || line.back() != '\n') continue;
    last = line;
    line.clear();
    if (!killWhen.empty() && last.find(killWhen) != std::string::npos) {
      kill(pid, SIGKILL);
      break;
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::fclose(w);
  std::fclose(rd);
  return last;
}

TEST(ChestRoomKill, APaidPrizeIsKeptAfterAKill) {
  const fs::path data = fs::path(::testing::TempDir()) / "chest_room_kill";
  fs::remove_all(data);
  // Three keys gathered: the room opens after the won level; the first two taps pay coins, the
  // third holds the first visit's best prize, rare car 1. The game dies right after.
  const std::string play =
      "setpref LevelCounter int 1\nsetpref isChestAvailable int 1\nsetpref RewardSort int 1\n"
      "click _startGameButton\nwait 4.5\npress\nwait 40\nrelease\nwait 6\n"
      "click chestRoomButtons[2]\nclick chestRoomButtons[3]\nclick chestRoomButtons[5]\nframes 1\nprefs\nwait 60\n";
  const std::string before = RunAndKill(data, play, "\"prefs\"");
  const json b = json::parse(before, nullptr, false);
  ASSERT_TRUE(b.contains("prefs")) << before;
  const json& p = b["prefs"];
  ASSERT_TRUE(p.contains("GoldCounter"));
  ASSERT_GT(p["GoldCounter"]["int"].get<int>(), 0);
  ASSERT_GE(p["Rare_LockStatus1"]["int"].get<int>(), 1);

  const std::string after = RunAndKill(data, "prefs\nquit\n", "");
  const json a = json::parse(after, nullptr, false);
  ASSERT_TRUE(a.contains("prefs")) << after;
  for (const char* key : {"GoldCounter", "Rare_LockStatus1", "ChestLevel", "RewardSort", "LevelCounter"})
    EXPECT_EQ(a["prefs"][key], p[key]) << key;
}

}  // namespace
