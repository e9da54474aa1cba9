// The real game on a disk that fills during play, on a read-only or full disk at launch, and on a
// store of a newer version: the player keeps the progress that could be read, is told when it
// cannot be saved, and the warnings reach the log file although the game switched its log off.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "tests/app/chaintug/GameSession.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class StoreLaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ct_store_launch_XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  static std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path dir_;
};

TEST_F(StoreLaunchTest, DiskThatFillsDuringPlayIsShownKeptInMemoryAndReportedAtQuit) {
  const fs::path data = dir_ / "data";
  // The disk fills at the twelfth write, in the first level (the launch took the first few).
  const SessionResult s = Play(data, ThreeLevelSession(), {SessionFault{FaultVfs::Kind::Full, 12, -1}});
  ASSERT_EQ(s.status, 0);
  const json final = s.Last("prefs");
  EXPECT_EQ(final["LevelCounter"]["int"], 3);
  EXPECT_TRUE(s.Last("find")["active"].get<bool>()) << "the banner shows while nothing can be saved";
  // One warning when saving starts failing, not one a frame.
  EXPECT_EQ(s.SafetyWith("failed, will retry").size(), 1u);
  const auto quit = s.SafetyWith("PlayerPrefs: NOT SAVED");
  ASSERT_EQ(quit.size(), 1u);
  EXPECT_NE(quit[0].find("GoldCounter=" + std::to_string(final["GoldCounter"]["int"].get<int>())), std::string::npos)
      << quit[0];
  EXPECT_NE(quit[0].find("LevelCounter=3"), std::string::npos) << quit[0];
  EXPECT_NE(quit[0].find("database or disk is full"), std::string::npos) << quit[0];
  // The game switched its log off when it woke; these still reached the log file.
  const std::string logFile = ReadAll(data / "chaintug.log");
  EXPECT_NE(logFile.find("failed, will retry"), std::string::npos);
  EXPECT_NE(logFile.find("NOT SAVED"), std::string::npos);
}

TEST_F(StoreLaunchTest, LaunchThatCannotWriteRunsOnTheStoredProgressAndSavesOnceItCan) {
  struct Case {
    const char* name;
    SessionSetup setup;
    const char* reason;
  } cases[] = {
      {"read-only folder", {std::nullopt, false, true, false}, "read-only"},
      {"full disk", {std::nullopt, false, false, true}, "disk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = dir_ / c.name;
    const SessionResult first = Play(data, ThreeLevelSession());
    ASSERT_EQ(first.status, 0);
    const int gold = first.Last("prefs")["GoldCounter"]["int"];
    const std::string before = ReadAll(data / engine::PlayerPrefs::kFileName);

    const SessionResult s = Play(data, LaunchAndLook(), c.setup);
    ASSERT_EQ(s.status, 0);
    EXPECT_EQ(s.Last("state")["activeLevel"], 3);
    EXPECT_EQ(s.Last("state")["gold"], gold);
    EXPECT_TRUE(s.Last("find")["active"].get<bool>());
    EXPECT_FALSE(s.SafetyWith("cannot open store").empty());
    EXPECT_TRUE(ReadAll(data / engine::PlayerPrefs::kFileName) == before) << "the store was left as it was";

    // A later launch on a healthy disk still has it all.
    const SessionResult later = Play(data, LaunchAndLook());
    EXPECT_EQ(later.Last("state")["activeLevel"], 3);
    EXPECT_EQ(later.Last("state")["gold"], gold);
    EXPECT_FALSE(later.Last("find")["active"].get<bool>());
  }
}

TEST_F(StoreLaunchTest, StoreOfANewerVersionGivesItsProgressToTheFreshStore) {
  const fs::path data = dir_ / "data";
  ASSERT_EQ(Play(data, ThreeLevelSession()).status, 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((data / engine::PlayerPrefs::kFileName).c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version=2", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  const SessionResult s = Play(data, LaunchAndLook());
  EXPECT_EQ(s.Last("state")["activeLevel"], 3);
  EXPECT_FALSE(s.SafetyWith("moved it to").empty());
  bool kept = false;
  for (const auto& e : fs::directory_iterator(data))
    kept |= e.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0;
  EXPECT_TRUE(kept) << "the newer file is kept aside";
  EXPECT_FALSE(s.Last("find")["active"].get<bool>());
}

}  // namespace
