// What the store keeps of a file it cannot use as it is: every row SQLite can still read comes into
// the fresh store, and a write-ahead log that would not be replayed in full is kept aside.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/WalInspector.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using engine::WalInspector;

namespace {

// Reads raw bytes; the stream-buffer iterators do not skip whitespace as formatted reading would.
// A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates first, so that writing fewer bytes than the file held really shortens it.
void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Gives each test a temporary directory of its own and collects the store's log messages.
// PlayerPrefs is global, so the store must be closed and the handlers removed before the next
// test.
class PlayerPrefsSalvageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/ct_prefs_salvage_XXXXXX";
    dir_ = mkdtemp(tmpl);
    PlayerPrefs::SetLogHandler([this](const std::string& m) { log_.push_back(m); });
  }
  void TearDown() override {
    // Closing can still log, so it comes before the handler is removed; the handler holds this
    // fixture and must not outlive it.
    PlayerPrefs::Close();
    PlayerPrefs::SetLogHandler(nullptr);
    PlayerPrefs::SetStatusListener(nullptr);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path File() const { return dir_ / PlayerPrefs::kFileName; }
  bool LogHas(const std::string& text) const {
    for (const std::string& l : log_)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  // Files moved aside (their own -wal and -shm companions not counted).
  std::vector<fs::path> WithPrefix(const std::string& prefix) const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string n = e.path().filename().string();
      // rfind with position 0 matches only at the start of the name, which makes it a prefix test.
      if (n.rfind(prefix, 0) == 0 && n.find("-wal") == std::string::npos && n.find("-shm") == std::string::npos)
        out.push_back(e.path());
    }
    return out;
  }
  // A store with `n` progress rows, a frame each, whose log is copied as a killed process leaves
  // it (nothing checkpointed) into `copy`.
  void WriteFramesAndCopyAsKilled(int n, const fs::path& copy) {
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    for (int i = 0; i < n; ++i) {
      PlayerPrefs::SetInt("GoldCounter", 100 * (i + 1));
      PlayerPrefs::SetInt("LevelCounter", i + 1);
      PlayerPrefs::EndFrame();
    }
    fs::create_directories(copy);
    // The copy is made while the store is open: when the last connection closes, SQLite moves the
    // log into the main file and deletes it, and there would be no -wal left to copy.
    fs::copy_file(File(), copy / PlayerPrefs::kFileName);
    fs::copy_file(File().string() + "-wal", copy / (std::string(PlayerPrefs::kFileName) + "-wal"));
    PlayerPrefs::Close();
  }

  fs::path dir_;
  std::vector<std::string> log_;
};

// A file cut at a page boundary past its last row, and a store of a newer version: both hold every
// row, and every row comes back.
TEST_F(PlayerPrefsSalvageTest, EveryReadableRowOfAnUnusableStoreIsCarriedIntoTheFreshOne) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; they return
    // void, as gtest's ASSERT macros require.
    void (*spoil)(const fs::path& file);
  } cases[] = {
      {"newer version",
       [](const fs::path& f) {
         sqlite3* db = nullptr;
         sqlite3_open(f.c_str(), &db);
         sqlite3_exec(db, "PRAGMA user_version=7", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"cut at a page boundary",
       [](const fs::path& f) {
         // The freed pages of a deleted large value sit at the end; the cut takes the last one.
         std::string bytes = ReadAll(f);
         ASSERT_GT(bytes.size(), 4u * 4096u);
         bytes.resize(bytes.size() - 4096);
         WriteAll(f, bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears out the previous case, whose file moved aside would otherwise be counted again below.
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
    log_.clear();
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    for (int i = 0; i < 40; ++i) PlayerPrefs::SetInt("KeyStatus" + std::to_string(i), i);
    PlayerPrefs::SetInt("GoldCounter", 2025);
    PlayerPrefs::SetInt("LevelCounter", 12);
    PlayerPrefs::SetFloat("AI_DifLevel_Boss", 1.5f);
    PlayerPrefs::SetString("LastDailyTime", "01/02/2024 10:00:00");
    // Commits the small rows before the large value is written, so that the large value's pages
    // come after them in the file.
    PlayerPrefs::EndFrame();
    // 40000 bytes need about ten pages of 4096. Deleting the key after a reopen leaves those pages
    // free but still part of the file, so the cut hits a page that holds no row.
    PlayerPrefs::SetString("padding", std::string(40000, 'p'));
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    PlayerPrefs::DeleteKey("padding");
    // Closing brings everything into the main file, so the damage is done to a complete store and
    // not to one whose rows are still in the log.
    PlayerPrefs::Close();
    c.spoil(File());

    EXPECT_TRUE(PlayerPrefs::Open(dir_));
    EXPECT_TRUE(LogHas("moved it to")) << ::testing::PrintToString(log_);
    EXPECT_EQ(WithPrefix("prefs.sqlite.corrupt-").size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("GoldCounter"), 2025);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelCounter"), 12);
    EXPECT_EQ(PlayerPrefs::GetFloat("AI_DifLevel_Boss"), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("LastDailyTime"), "01/02/2024 10:00:00");
    // The default of -1 keeps a lost row from passing as a stored value.
    EXPECT_EQ(PlayerPrefs::GetInt("KeyStatus39", -1), 39);
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges()) << "the rows read are in the fresh store at once";
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    // Read after a second open, so the value comes from the fresh file on disk and not from what
    // the salvage left in memory.
    EXPECT_EQ(PlayerPrefs::GetInt("GoldCounter"), 2025);
    EXPECT_TRUE(WithPrefix("prefs.sqlite.corrupt-").size() == 1u) << "the fresh store opens as it is";
    PlayerPrefs::Close();
  }
}

// Overwrites one page in the middle of a store of 400 rows. The salvage must reach rows on both
// sides of the damage, where an ordinary SELECT stops at it, and must not return a spoiled value.
TEST_F(PlayerPrefsSalvageTest, DamagedPagesGiveUpTheRowsAroundThem) {
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  // Counting from 1000 gives every key the same length, so text order equals the order of
  // insertion.
  for (int i = 0; i < 400; ++i) PlayerPrefs::SetString("key" + std::to_string(1000 + i), std::string(60, 'v'));
  PlayerPrefs::Close();
  std::string bytes = ReadAll(File());
  const size_t pages = bytes.size() / 4096;
  ASSERT_GT(pages, 8u);
  // A leaf in the middle of the table turns to noise.
  for (size_t i = (pages / 2) * 4096; i < (pages / 2 + 1) * 4096; ++i) bytes[i] = static_cast<char>(i * 13);
  WriteAll(File(), bytes);

  // What a plain read gets before it runs into the damage.
  size_t plain = 0;
  sqlite3* db = nullptr;
  // Opened read-only so that this comparison read leaves the file as it is for the salvage.
  ASSERT_EQ(sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr), SQLITE_OK);
  while (sqlite3_step(st) == SQLITE_ROW) ++plain;
  sqlite3_finalize(st);
  sqlite3_close(db);

  EXPECT_TRUE(PlayerPrefs::Open(dir_));
  const auto rows = PlayerPrefs::All();
  EXPECT_GT(rows.size(), plain) << "rows past the damage too";
  // Key and value take at least 7 + 60 = 67 bytes, so a 4096-byte page holds at most 61 rows;
  // losing one leaf still leaves well over 300.
  EXPECT_GT(rows.size(), 300u);
  EXPECT_LT(rows.size(), 400u);
  // Being found is not enough: each salvaged value must be whole and still a string, as std::get
  // throws for another type.
  for (const auto& e : rows) EXPECT_EQ(std::get<std::string>(e.value), std::string(60, 'v')) << e.key;
}

TEST_F(PlayerPrefsSalvageTest, LogCutAfterAKillIsKeptAsideAndTheOlderStateOpensWithAWarning) {
  const fs::path killed = dir_ / "killed";
  WriteFramesAndCopyAsKilled(30, killed);
  const fs::path wal = killed / (std::string(PlayerPrefs::kFileName) + "-wal");
  EXPECT_FALSE(WalInspector::Inspect(wal).unreplayed) << "a killed process leaves a whole log";
  std::string bytes = ReadAll(wal);
  // Half the log still holds complete commits from the early frames; the rest is gone, and the cut
  // may fall inside a frame.
  bytes.resize(bytes.size() / 2);
  WriteAll(wal, bytes);

  log_.clear();
  ASSERT_TRUE(PlayerPrefs::Open(killed));
  EXPECT_TRUE(LogHas("write-ahead log")) << (log_.empty() ? "" : log_[0]);
  std::vector<fs::path> aside;
  for (const auto& e : fs::directory_iterator(killed))
    if (e.path().filename().string().find("-wal.damaged-") != std::string::npos) aside.push_back(e.path());
  ASSERT_EQ(aside.size(), 1u);
  // Compared with the shortened bytes, since that is how the store found the log. EXPECT_TRUE
  // avoids printing the binary content on failure.
  EXPECT_TRUE(ReadAll(aside[0]) == bytes) << "the log is kept as it was found";
  const int level = PlayerPrefs::GetInt("LevelCounter");
  EXPECT_GT(level, 0);
  // At least one frame must survive the cut, but not all 30.
  EXPECT_LT(level, 30);
  EXPECT_EQ(PlayerPrefs::GetInt("GoldCounter"), 100 * level) << "whole frames only";
}

TEST_F(PlayerPrefsSalvageTest, InspectorTellsAWholeLogFromADamagedOne) {
  const fs::path killed = dir_ / "killed";
  WriteFramesAndCopyAsKilled(5, killed);
  const std::string whole = ReadAll(killed / (std::string(PlayerPrefs::kFileName) + "-wal"));
  // A log starts with a 32-byte header, and each frame is a 24-byte header plus one page of 4096.
  // Five commits need at least five frames, or 32 + 5 * 4120 = 20632 bytes; the offsets used below
  // rely on this layout.
  ASSERT_GT(whole.size(), 32u + 5 * (24 + 4096));
  struct Case {
    const char* name;
    std::string bytes;
    bool unreplayed;
  } cases[] = {
      {"whole", whole, false},
      {"empty", "", false},
      {"cut in a frame", whole.substr(0, whole.size() - 100), true},
      {"cut in the header", whole.substr(0, 20), true},
      {"a flipped byte in the last frame",
       [&] {
         std::string b = whole;
         // The seventh byte from the end lies in the last frame's page data, so that frame's
         // checksum no longer matches.
         b[b.size() - 7] ^= 0x5a;
         return b;
       }(),
       true},
      {"a flipped byte in the header",
       [&] {
         std::string b = whole;
         // Byte 9 is covered by the header's own checksum; with a bad header none of the frames
         // can be replayed.
         b[9] ^= 0x01;
         return b;
       }(),
       true},
      // A log restarted over an older generation: the old frames carry other salts and are normal.
      {"older frames behind",
       [&] {
         std::string b = whole;
         // Takes the first frame, 4120 bytes from offset 32, and changes its salt, which begins at
         // byte 8 of the frame header. Frames whose salt differs from the log header's belong to
         // an earlier use of the file, so they do not count as lost data.
         std::string stale = whole.substr(32, 24 + 4096);
         stale[8] ^= 0x11;  // another salt
         return b + stale;
       }(),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WalInspector::Report r = WalInspector::InspectBytes(c.bytes);
    EXPECT_EQ(r.unreplayed, c.unreplayed) << r.why;
    EXPECT_EQ(r.present, !c.bytes.empty());
  }
}

// The status a game shows: why saving fails, how much waits, and one call when that changes.
TEST_F(PlayerPrefsSalvageTest, StatusSaysWhySavingFailsAndTheQuitLineNamesWhatWasLost) {
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  std::vector<PlayerPrefs::Problem> changes;
  // Registered after opening, so the list holds only the changes from here on.
  PlayerPrefs::SetStatusListener([&](const PlayerPrefs::SaveStatus& s) { changes.push_back(s.problem); });
  PlayerPrefs::SetInt("GoldCounter", 10);
  PlayerPrefs::EndFrame();
  EXPECT_EQ(PlayerPrefs::Status().problem, PlayerPrefs::Problem::None);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  sqlite3_busy_timeout(other, 0);
  // Holding the write lock on a second connection makes the store's commits fail while its file
  // stays intact.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  PlayerPrefs::SetInt("GoldCounter", 20);
  PlayerPrefs::SetString("Name", "a b");
  PlayerPrefs::EndFrame();
  const PlayerPrefs::SaveStatus failing = PlayerPrefs::Status();
  EXPECT_EQ(failing.problem, PlayerPrefs::Problem::WriteError);
  // Gold was saved as 10 before and now waits with 20; together with the new Name that makes two
  // keys, whatever number of writes each had.
  EXPECT_EQ(failing.unsavedKeys, 2u);
  EXPECT_NE(failing.detail.find("locked"), std::string::npos) << failing.detail;
  // Drops the messages of the failed frame, so the single line expected below is the one written
  // by Close.
  log_.clear();
  PlayerPrefs::Close();  // the last attempt fails too
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("NOT SAVED"), std::string::npos) << log_[0];
  EXPECT_NE(log_[0].find("GoldCounter=20, Name=\"a b\""), std::string::npos) << log_[0];
  // The lock is released only after Close, otherwise its last attempt to save would have
  // succeeded.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(changes, (std::vector<PlayerPrefs::Problem>{PlayerPrefs::Problem::WriteError, PlayerPrefs::Problem::None}))
      << "once into the failure, once out when the store closed";
}

}  // namespace
