// The store against a killed process: what a finished frame wrote must be there after SIGKILL,
// and a kill at any moment leaves a readable store.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

class PlayerPrefsCrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ct_prefs_crash_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    PlayerPrefs::SetLogHandler([this](const std::string& m) { log_.push_back(m); });
    PlayerPrefs::Close();  // no connection may cross the fork
  }
  void TearDown() override {
    PlayerPrefs::Close();
    PlayerPrefs::SetLogHandler(nullptr);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Runs body in a child process; body must end the child itself (normally by SIGKILL).
  template <typename F>
  pid_t Spawn(F body) {
    const pid_t pid = fork();
    if (pid == 0) {
      PlayerPrefs::SetLogHandler(nullptr);
      body();
      _exit(3);  // body returned: not what the test meant
    }
    return pid;
  }

  static void ExpectKilled(pid_t pid) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
  }

  void ExpectHealthyStore() {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / PlayerPrefs::kFileName).c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(db);
    for (const auto& e : fs::directory_iterator(dir_))
      EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
  }

  fs::path dir_;
  std::vector<std::string> log_;
};

TEST_F(PlayerPrefsCrashTest, FrameCommittedBeforeSigkillIsKept) {
  const pid_t pid = Spawn([this] {
    PlayerPrefs::Open(dir_);
    PlayerPrefs::SetInt("GoldCounter", 1234);
    PlayerPrefs::SetString("LastDailyTime", "01/02/2024 10:00:00");
    PlayerPrefs::EndFrame();
    raise(SIGKILL);
  });
  ExpectKilled(pid);
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  EXPECT_EQ(PlayerPrefs::GetInt("GoldCounter"), 1234);
  EXPECT_EQ(PlayerPrefs::GetString("LastDailyTime"), "01/02/2024 10:00:00");
  EXPECT_TRUE(log_.empty());
}

TEST_F(PlayerPrefsCrashTest, UncommittedWriteMayBeLostButTheStoreStaysSound) {
  const pid_t pid = Spawn([this] {
    PlayerPrefs::Open(dir_);
    PlayerPrefs::SetInt("LevelCounter", 7);
    PlayerPrefs::EndFrame();
    PlayerPrefs::SetInt("LevelCounter", 8);
    PlayerPrefs::SetInt("GoldCounter", 50);
    raise(SIGKILL);
  });
  ExpectKilled(pid);
  ExpectHealthyStore();
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  EXPECT_EQ(PlayerPrefs::GetInt("LevelCounter"), 7);
  EXPECT_FALSE(PlayerPrefs::HasKey("GoldCounter"));
  EXPECT_TRUE(log_.empty());
}

TEST_F(PlayerPrefsCrashTest, NormalExitKeepsWritesOfTheLastFrame) {
  const pid_t pid = fork();
  if (pid == 0) {
    PlayerPrefs::SetLogHandler(nullptr);
    PlayerPrefs::Open(dir_);
    PlayerPrefs::SetInt("GoldCounter", 77);
    std::exit(0);  // no EndFrame: the store commits as the process ends
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  EXPECT_EQ(PlayerPrefs::GetInt("GoldCounter"), 77);
}

// The child runs frames as fast as it can, each writing two keys that belong together, and reports
// every finished frame through a pipe; the parent kills it at some moment. The store must hold a
// whole frame, no older than the last one reported.
TEST_F(PlayerPrefsCrashTest, KillAtAnyMomentKeepsWholeFrames) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = Spawn([&] {
      close(fds[0]);
      PlayerPrefs::Open(dir_);
      for (std::int32_t frame = PlayerPrefs::GetInt("Frame") + 1;; ++frame) {
        PlayerPrefs::SetInt("Frame", frame);
        PlayerPrefs::SetString("FrameText", "frame " + std::to_string(frame));
        PlayerPrefs::EndFrame();
        if (write(fds[1], &frame, sizeof frame) != sizeof frame) _exit(4);
      }
    });
    close(fds[1]);
    std::int32_t last = 0, got = 0;
    for (int n = 0; n < 40 * (round + 1); ++n) {
      ASSERT_EQ(read(fds[0], &got, sizeof got), static_cast<ssize_t>(sizeof got));
      last = got;
    }
    kill(pid, SIGKILL);
    ExpectKilled(pid);
    close(fds[0]);

    ExpectHealthyStore();
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    const std::int32_t stored = PlayerPrefs::GetInt("Frame");
    EXPECT_GE(stored, last);
    EXPECT_EQ(PlayerPrefs::GetString("FrameText"), "frame " + std::to_string(stored));
    PlayerPrefs::Close();
  }
  EXPECT_TRUE(log_.empty());
}

}  // namespace
