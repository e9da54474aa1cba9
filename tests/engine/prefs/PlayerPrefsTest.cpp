/*
 * Exercises a process-wide key-value store for ints, floats and strings that can live in memory or
 * in an SQLite file. A write is visible to reads at once and reaches the file at EndFrame, Save or
 * Close, so the disk tests open a temporary folder, write, commit, reopen and compare. Damage is
 * staged from outside with raw bytes or a separate SQLite connection while the store is closed.
 * Messages from the store are collected in a log, whose size shows whether a problem was reported
 * the expected number of times.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using engine::PrefType;

namespace {

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the six X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char tmpl[] = "/tmp/ct_prefs_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // The handler captures this fixture, so it must be removed in TearDown before the fixture is
    // destroyed.
    PlayerPrefs::SetLogHandler([this](const std::string& m) { log_.push_back(m); });
    PlayerPrefs::OpenInMemory();
  }
  void TearDown() override {
    // Closing can still commit and log, so it comes while the handler is set and before the folder
    // is deleted under the open file.
    PlayerPrefs::Close();
    PlayerPrefs::SetLogHandler(nullptr);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path File() const { return dir_ / PlayerPrefs::kFileName; }
  // Close drops the in-memory state, so what is read afterwards has come from the file. It also
  // commits pending writes.
  void Reopen() {
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
  }
  // Counts one moved store once: a name such as prefs.sqlite.corrupt-1 is taken, while
  // prefs.sqlite.corrupt-1-wal, an SQLite side file, is skipped. A match at position 0 of rfind
  // means the name starts with the prefix.
  std::vector<fs::path> CorruptCopies() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string n = e.path().filename().string();
      if (n.rfind("prefs.sqlite.corrupt-", 0) == 0 && n.find("-wal") == std::string::npos &&
          n.find("-shm") == std::string::npos)
        out.push_back(e.path());
    }
    return out;
  }

  fs::path dir_;
  std::vector<std::string> log_;
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on a file with a connection of its own, outside the store.
void RawExec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // sqlite3_open creates a missing file, which the cases that build a foreign database from
  // nothing depend on.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  // The error text is allocated by SQLite and must go back through sqlite3_free, which accepts
  // null when there was no error.
  sqlite3_free(err);
  sqlite3_close(db);
}

// Tells -0 from 0, which == treats as equal, and so shows that a float came back without any
// rounding or change of sign.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(PlayerPrefsTest, MissingKeysAndOtherTypesReadAsTheDefault) {
  EXPECT_EQ(PlayerPrefs::GetInt("LevelCounter"), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("AI_DifLevel_Boss"), 0.f);
  EXPECT_EQ(PlayerPrefs::GetString("LastDailyTime"), "");
  EXPECT_EQ(PlayerPrefs::GetInt("ActiveSpoiler", -1), -1);
  EXPECT_FALSE(PlayerPrefs::HasKey("LevelCounter"));

  PlayerPrefs::SetInt("i", 7);
  PlayerPrefs::SetFloat("f", 2.5f);
  PlayerPrefs::SetString("t", "Accepted");
  struct Case {
    const char* key;
    PrefType stored;
  } cases[] = {{"i", PrefType::Int}, {"f", PrefType::Float}, {"t", PrefType::Text}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(PlayerPrefs::HasKey(c.key));
    // There is no conversion between types: asking for the int 7 as a float gives the fallback -9,
    // not 7.
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -9), c.stored == PrefType::Int ? 7 : -9);
    EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -9.f), c.stored == PrefType::Float ? 2.5f : -9.f);
    EXPECT_EQ(PlayerPrefs::GetString(c.key, "none"), c.stored == PrefType::Text ? "Accepted" : "none");
  }
}

TEST_F(PlayerPrefsTest, WritingAnotherTypeReplacesTheValueAlsoOnDisk) {
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  PlayerPrefs::SetInt("k", 5);
  PlayerPrefs::EndFrame();
  PlayerPrefs::SetString("k", "five");
  PlayerPrefs::EndFrame();
  PlayerPrefs::SetFloat("k2", 1.f);
  PlayerPrefs::SetInt("k2", 3);  // same frame: only the last write counts
  PlayerPrefs::EndFrame();
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("k"), "five");
  EXPECT_EQ(PlayerPrefs::GetInt("k2"), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("k2", -1.f), -1.f);
  // The entries come in key order, so k is at index 0 and k2 at index 1.
  auto all = PlayerPrefs::All();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].type(), PrefType::Text);
  EXPECT_EQ(all[1].type(), PrefType::Int);
}

TEST_F(PlayerPrefsTest, ValuesSurviveReopenExactly) {
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  // The explicit length keeps all three characters; without it the string would end at the zero
  // byte and hold just "a".
  const std::string nul("a\0b", 3);
  // Used as key and as value: pasted into a quoted SQL literal it would end the literal and drop
  // the table.
  const std::string nasty = "'); DROP TABLE prefs; --";
  PlayerPrefs::SetInt("min", std::numeric_limits<std::int32_t>::min());
  PlayerPrefs::SetInt("max", std::numeric_limits<std::int32_t>::max());
  PlayerPrefs::SetFloat("tenth", 0.1f);
  PlayerPrefs::SetFloat("negzero", -0.f);
  PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  PlayerPrefs::SetFloat("inf", -std::numeric_limits<float>::infinity());
  PlayerPrefs::SetFloat("tiny", std::numeric_limits<float>::denorm_min());
  PlayerPrefs::SetString("utf8", "中文 Türkçe 🚗");
  PlayerPrefs::SetString("nul", nul);
  PlayerPrefs::SetString(nasty, nasty);
  PlayerPrefs::SetString("", "empty key");
  PlayerPrefs::SetString("empty", "");
  EXPECT_TRUE(PlayerPrefs::Save());
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(PlayerPrefs::GetInt("max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_TRUE(SameBits(PlayerPrefs::GetFloat("tenth"), 0.1f));
  EXPECT_TRUE(SameBits(PlayerPrefs::GetFloat("negzero"), -0.f));
  // NaN compares unequal to itself, so neither EXPECT_EQ nor a default of 0 could pass for it
  // here.
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
  EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(SameBits(PlayerPrefs::GetFloat("tiny"), std::numeric_limits<float>::denorm_min()));
  EXPECT_EQ(PlayerPrefs::GetString("utf8"), "中文 Türkçe 🚗");
  EXPECT_EQ(PlayerPrefs::GetString("nul"), nul);
  EXPECT_EQ(PlayerPrefs::GetString(nasty), nasty);
  EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
  EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
  EXPECT_EQ(PlayerPrefs::All().size(), 12u);
  EXPECT_TRUE(log_.empty());
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllReachTheFile) {
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  PlayerPrefs::SetInt("c", 3);
  PlayerPrefs::EndFrame();
  // The key was committed in an earlier frame, so the deletion has to remove a row that is already
  // in the file.
  PlayerPrefs::DeleteKey("a");
  PlayerPrefs::EndFrame();
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

  // A reset followed by first-launch writes in the same frame keeps only the new writes.
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  PlayerPrefs::SetInt("LevelCounter", 0);
  PlayerPrefs::SetInt("Sound", 1);
  PlayerPrefs::EndFrame();
  Reopen();
  auto all = PlayerPrefs::All();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].key, "LevelCounter");
  EXPECT_EQ(all[1].key, "Sound");
}

TEST_F(PlayerPrefsTest, WritesArePendingUntilTheEndOfTheFrame) {
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  PlayerPrefs::SetInt("GoldCounter", 10);
  EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
  PlayerPrefs::EndFrame();
  EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
  PlayerPrefs::SetInt("GoldCounter", 10);  // unchanged value: nothing to write
  PlayerPrefs::DeleteKey("absent");
  EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
  PlayerPrefs::SetInt("GoldCounter", 11);
  PlayerPrefs::Close();  // closing commits what is pending
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  EXPECT_EQ(PlayerPrefs::GetInt("GoldCounter"), 11);
}

TEST_F(PlayerPrefsTest, FailedCommitIsRetriedAtTheNextFrame) {
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  PlayerPrefs::SetInt("GoldCounter", 1);
  PlayerPrefs::EndFrame();

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  // Takes the write lock immediately, so the store's commit cannot succeed until the ROLLBACK
  // below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  PlayerPrefs::SetInt("GoldCounter", 2);
  PlayerPrefs::EndFrame();  // the file is locked: the write waits
  EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
  EXPECT_EQ(PlayerPrefs::GetInt("GoldCounter"), 2);
  ASSERT_FALSE(log_.empty());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // Nothing is set again after the failure, so this call must write the value 2 that was kept from
  // the earlier frame.
  PlayerPrefs::EndFrame();
  EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("GoldCounter"), 2);
}

// Files that are not a usable store: each is moved aside unchanged and a fresh store starts.
TEST_F(PlayerPrefsTest, UnreadableStoreIsMovedAsideAndAFreshOneStarted) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& file);
  } cases[] = {
      {"not a database", [](const fs::path& f) { WriteAll(f, std::string(3000, 'x') + "GoldCounter=500"); }},
      {"another program's database",
       [](const fs::path& f) { RawExec(f, "CREATE TABLE t(a); INSERT INTO t VALUES(1);"); }},
      {"our id without our table",
       [](const fs::path& f) {
         RawExec(f, "PRAGMA application_id=1129599059; PRAGMA user_version=1; CREATE TABLE x(a);");
       }},
      {"damaged pages",
       [](const fs::path& f) {
         // Builds a real store large enough to have a second 4096-byte block, then closes it so
         // that the bytes are complete in the main file before they are read and altered.
         PlayerPrefs::Open(f.parent_path());
         for (int i = 0; i < 300; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(40, 'v'));
         PlayerPrefs::Close();
         std::string bytes = ReadAll(f);
         ASSERT_GT(bytes.size(), 8192u);
         // Leaves the first 4096 bytes, with the SQLite header, intact, so the file still looks
         // like a database at its start. The filler is the low byte of i * 7: 0 at 4096, 7 at
         // 4097, 14 at 4098.
         for (size_t i = 4096; i < 8192; ++i) bytes[i] = static_cast<char>(i * 7);
         WriteAll(f, bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
    // Cleared before make runs, so the single message expected below also requires that creating a
    // fresh store, as the damaged case does, logs nothing.
    log_.clear();
    c.make(File());
    const std::string original = ReadAll(File());

    EXPECT_TRUE(PlayerPrefs::Open(dir_));
    EXPECT_TRUE(PlayerPrefs::IsPersistent());
    EXPECT_TRUE(PlayerPrefs::All().empty());
    const auto copies = CorruptCopies();
    ASSERT_EQ(copies.size(), 1u);
    // Comparing inside EXPECT_TRUE keeps a failure from printing the whole binary content.
    EXPECT_TRUE(ReadAll(copies[0]) == original) << "the moved file was changed";
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(copies[0].filename().string()), std::string::npos) << log_[0];

    PlayerPrefs::SetInt("LevelCounter", 4);
    PlayerPrefs::EndFrame();
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("LevelCounter"), 4);
    // The replacement must be accepted on the next open; a second copy would mean it had been
    // rejected too.
    EXPECT_EQ(CorruptCopies().size(), 1u);
    PlayerPrefs::Close();
  }
}

TEST_F(PlayerPrefsTest, StoreThatCannotBeOpenedRunsInMemoryAndTouchesNothing) {
  // A regular file used as the folder makes opening fail whatever the user's permissions are, even
  // for root.
  const fs::path blocker = dir_ / "notafolder";
  WriteAll(blocker, "keep me");
  EXPECT_FALSE(PlayerPrefs::Open(blocker));
  EXPECT_FALSE(PlayerPrefs::IsPersistent());
  EXPECT_FALSE(log_.empty());
  PlayerPrefs::SetInt("GoldCounter", 3);
  PlayerPrefs::EndFrame();
  EXPECT_EQ(PlayerPrefs::GetInt("GoldCounter"), 3);
  EXPECT_TRUE(ReadAll(blocker) == "keep me");
  EXPECT_TRUE(CorruptCopies().empty());
}

TEST_F(PlayerPrefsTest, UnreadableRowsReadAsDefaultWithAWarning) {
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  PlayerPrefs::SetInt("good", 1);
  PlayerPrefs::Close();
  // Three rows with a different fault each: 9000000000 is above the 32-bit maximum of 2147483647,
  // 7 is not a known type, and 'abc' is text in an int row. Each costs one warning and its own
  // key, while the good row and the file stay in use.
  RawExec(File(),
          "INSERT INTO prefs VALUES('big', 0, 9000000000);"
          "INSERT INTO prefs VALUES('oddtype', 7, 1);"
          "INSERT INTO prefs VALUES('textint', 0, 'abc');");
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  EXPECT_EQ(PlayerPrefs::GetInt("good"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("big", -1), -1);
  EXPECT_FALSE(PlayerPrefs::HasKey("oddtype"));
  EXPECT_FALSE(PlayerPrefs::HasKey("textint"));
  EXPECT_EQ(log_.size(), 3u);
  EXPECT_TRUE(CorruptCopies().empty());
}

TEST_F(PlayerPrefsTest, SnapshotListsEveryKeyInOrderWithItsType) {
  PlayerPrefs::SetString("b\"q", "say \"hi\"\n");
  PlayerPrefs::SetFloat("a", 1.f);
  PlayerPrefs::SetFloat("af", 0.1f);
  PlayerPrefs::SetInt("c", -3);
  PlayerPrefs::SetFloat("n", std::numeric_limits<float>::quiet_NaN());
  // Keys are sorted although they were set in another order, and quotes and newlines are escaped.
  // 0.1f prints as 0.1, not as its longer double expansion, and NaN becomes null because JSON has
  // no number for it.
  EXPECT_EQ(PlayerPrefs::SnapshotJson(),
            R"({"prefs":{"a":{"float":1.0},"af":{"float":0.1},"b\"q":{"text":"say \"hi\"\n"},)"
            R"("c":{"int":-3},"n":{"float":null}}})");
  PlayerPrefs::DeleteAll();
  EXPECT_EQ(PlayerPrefs::SnapshotJson(), R"({"prefs":{}})");
}

}  // namespace
