// The preference store under a failing disk, the way SQLite's own tests treat their stores: a fault
// file system fails the Nth open, write or sync, fills the disk or cuts a file, over a session of
// the real game that wins and claims three levels. After each fault every change the game made is
// either stored or named in the line the store writes at quit, and the next launch shows every
// value that can still be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "tests/app/chaintug/GameSession.h"
#include "tests/support/FaultVfs.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using nlohmann::json;

namespace {

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/ct_store_fault_XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

const char* kNotSaved = "PlayerPrefs: NOT SAVED";

// Whether the quit line names `key` as not saved.
bool Reported(const std::vector<std::string>& log, const std::string& key) {
  for (const std::string& line : log)
    if (line.rfind(kNotSaved, 0) == 0 &&
        (line.find(": " + key + "=") != std::string::npos || line.find(", " + key + "=") != std::string::npos))
      return true;
  return false;
}

bool AnyReported(const std::vector<std::string>& log) {
  for (const std::string& line : log)
    if (line.rfind(kNotSaved, 0) == 0) return true;
  return false;
}

// Every key of `final` is stored with its value or reported as not saved.
void ExpectKeptOrReported(const json& final, const json& stored, const std::vector<std::string>& log,
                          const std::string& where) {
  for (auto it = final.begin(); it != final.end(); ++it) {
    const bool kept = stored.contains(it.key()) && stored[it.key()] == it.value();
    EXPECT_TRUE(kept || Reported(log, it.key()))
        << where << ": " << it.key() << " = " << it.value().dump()
        << " neither stored (stored: " << (stored.contains(it.key()) ? stored[it.key()].dump() : "nothing")
        << ") nor reported";
  }
}

// Every row plain SQLite reads from the files the fault left is in the store the next launch opened.
void ExpectReadableRowsKept(const json& readable, const json& stored, const std::string& where) {
  for (auto it = readable.begin(); it != readable.end(); ++it)
    EXPECT_TRUE(stored.contains(it.key()) && stored[it.key()] == it.value())
        << where << ": readable " << it.key() << " = " << it.value().dump() << " lost at the next launch";
}

void CopyDir(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(from)) fs::copy_file(e.path(), to / e.path().filename());
}

// ---- the session's writes replayed on the store: every injection point ----

void Apply(const json& batch) {
  for (const json& change : batch) {
    const std::string key = change[0];
    const json& v = change[1];
    if (v.is_null()) {
      PlayerPrefs::DeleteKey(key);
    } else if (v.contains("int")) {
      PlayerPrefs::SetInt(key, v["int"].get<std::int32_t>());
    } else if (v.contains("float")) {
      PlayerPrefs::SetFloat(key, v["float"].get<float>());
    } else {
      PlayerPrefs::SetString(key, v["text"].get<std::string>());
    }
  }
}

json Snapshot() { return json::parse(PlayerPrefs::SnapshotJson())["prefs"]; }

struct Replayed {
  json final;                    // what the game had when it quit
  json stored;                   // what the next launch read
  json readable;                 // with a cut: what plain SQLite read from the files left
  std::vector<std::string> log;  // the store's lines
  bool struck = false;
  bool reopenedPersistent = false;
};

Replayed Replay(const fs::path& dir, const json& trace, const SessionFault* fault) {
  Replayed r;
  fs::remove_all(dir);
  fs::create_directories(dir);
  FaultVfs::Reset();
  if (fault) FaultVfs::Arm(fault->kind, fault->nth);
  PlayerPrefs::SetLogHandler([&r](const std::string& m) { r.log.push_back(m); });
  PlayerPrefs::Open(dir);
  int sinceFull = -1;
  for (const json& batch : trace) {
    Apply(batch);
    PlayerPrefs::EndFrame();
    if (fault && fault->kind == FaultVfs::Kind::Full && fault->freeAfterFrames >= 0 && FaultVfs::Struck() &&
        ++sinceFull == fault->freeAfterFrames)
      FaultVfs::FreeDisk();
  }
  r.final = Snapshot();
  // A disk that fills for a while is free again by the time the player quits.
  if (fault && fault->kind == FaultVfs::Kind::Full && fault->freeAfterFrames >= 0) FaultVfs::FreeDisk();
  PlayerPrefs::Close();
  r.struck = FaultVfs::Struck();
  FaultVfs::Reset();  // the next launch finds a healthy disk
  if (fault && fault->kind == FaultVfs::Kind::Cut) {
    CopyDir(dir, dir.string() + ".left");
    r.readable = ReadStoreRows(dir.string() + ".left/" + PlayerPrefs::kFileName);
  }
  PlayerPrefs::Open(dir);
  r.reopenedPersistent = PlayerPrefs::IsPersistent();
  r.stored = Snapshot();
  PlayerPrefs::Close();
  PlayerPrefs::SetLogHandler(nullptr);
  return r;
}

class StoreFaultTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    session_ = new SessionResult(Play(tmp_.path() / "recorded", ThreeLevelSession(), {std::nullopt, true}));
  }
  static void TearDownTestSuite() {
    delete session_;
    session_ = nullptr;
  }
  void SetUp() override { FaultVfs::Install(); }
  void TearDown() override { FaultVfs::Uninstall(); }

  static inline TempDir tmp_;
  static inline SessionResult* session_ = nullptr;
};

TEST_F(StoreFaultTest, TheSessionWinsAndClaimsThreeLevels) {
  const SessionResult& s = *session_;
  ASSERT_EQ(s.status, 0);
  const json prefs = s.Last("prefs");
  EXPECT_EQ(prefs["LevelCounter"]["int"], 3);
  EXPECT_GT(prefs["GoldCounter"]["int"].get<int>(), 0);
  EXPECT_FALSE(s.Last("find")["active"].get<bool>()) << "no banner on a healthy disk";
  EXPECT_TRUE(s.SafetyWith("PlayerPrefs").empty());
  EXPECT_GT(s.trace.size(), 3u);
  // The next launch shows the progress.
  const SessionResult next = Play(tmp_.path() / "recorded", LaunchAndLook());
  EXPECT_EQ(next.Last("state")["activeLevel"], 3);
  EXPECT_EQ(next.Last("state")["gold"], prefs["GoldCounter"]["int"]);
}

// Every open, write and sync of the session's store traffic, each failed in turn; a disk that
// fills at every write (for good, and for a few frames or until the quit); a cut at every write.
TEST_F(StoreFaultTest, EveryInjectionPointKeepsOrReportsEveryChange) {
  const fs::path dir = tmp_.path() / "replay";
  const Replayed clean = Replay(dir, session_->trace, nullptr);
  ASSERT_EQ(clean.stored, clean.final);
  FaultVfs::Reset();
  PlayerPrefs::Open(dir.string() + ".count");
  for (const json& batch : session_->trace) {
    Apply(batch);
    PlayerPrefs::EndFrame();
  }
  PlayerPrefs::Close();
  const long opens = FaultVfs::Opens(), writes = FaultVfs::Writes(), syncs = FaultVfs::Syncs();
  ASSERT_GT(writes, 10);
  std::printf("store traffic of the session: %zu frames that wrote, %ld opens, %ld writes, %ld syncs\n",
              session_->trace.size(), opens, writes, syncs);

  struct Sweep {
    FaultVfs::Kind kind;
    long points;
    int freeAfter;
  } sweeps[] = {
      {FaultVfs::Kind::Open, opens, -1},  {FaultVfs::Kind::Write, writes, -1}, {FaultVfs::Kind::Sync, syncs, -1},
      {FaultVfs::Kind::Full, writes, -1}, {FaultVfs::Kind::Full, writes, 5},   {FaultVfs::Kind::Cut, writes, -1},
  };
  for (const Sweep& sw : sweeps) {
    for (long n = 1; n <= sw.points; ++n) {
      const SessionFault fault{sw.kind, n, sw.freeAfter};
      const std::string where = std::string(FaultVfs::Name(sw.kind)) + (sw.freeAfter >= 0 ? " (freed)" : "") +
                                " at call " + std::to_string(n);
      const Replayed r = Replay(dir, session_->trace, &fault);
      ASSERT_TRUE(r.struck) << where;
      ASSERT_EQ(r.final, clean.final) << where << ": the game's own view changed";
      if (sw.kind == FaultVfs::Kind::Cut) {
        EXPECT_TRUE(r.reopenedPersistent) << where;
        // What the cut destroyed is gone (as after a damaged disk); what it left is all there.
        ExpectReadableRowsKept(r.readable, r.stored, where);
        continue;
      }
      const bool transient = sw.kind != FaultVfs::Kind::Full || sw.freeAfter >= 0;
      if (transient) {
        // Retried at the next frame: everything is stored, nothing to report.
        EXPECT_EQ(r.stored, r.final) << where;
        EXPECT_FALSE(AnyReported(r.log)) << where;
      } else {
        ExpectKeptOrReported(r.final, r.stored, r.log, where);
      }
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// ---- the real game under a fault: sampled points of each kind ----

class StoreFaultGameTest : public ::testing::TestWithParam<FaultVfs::Kind> {};

TEST_P(StoreFaultGameTest, ThePlayerIsToldAndNothingConfirmedIsLost) {
  TempDir tmp;
  const FaultVfs::Kind kind = GetParam();
  const SessionResult clean = Play(tmp.path() / "clean", ThreeLevelSession());
  ASSERT_EQ(clean.status, 0);
  const long count =
      kind == FaultVfs::Kind::Open ? clean.opens : (kind == FaultVfs::Kind::Sync ? clean.syncs : clean.writes);
  ASSERT_GT(count, 0);
  // First, middle and last calls, and two between.
  std::set<long> points = {1, std::max(1L, count / 4), std::max(1L, count / 2), std::max(1L, 3 * count / 4), count};
  for (long n : points) {
    const std::string where =
        std::string(FaultVfs::Name(kind)) + " at call " + std::to_string(n) + " of " + std::to_string(count);
    const fs::path data = tmp.path() / ("run" + std::to_string(n));
    const SessionResult s = Play(data, ThreeLevelSession(), {SessionFault{kind, n, -1}});
    ASSERT_EQ(s.status, 0) << where;
    ASSERT_TRUE(s.struck) << where;
    const json final = s.Last("prefs");
    EXPECT_EQ(final["LevelCounter"]["int"], 3) << where << ": the game itself went on as usual";
    // The banner showed whenever the store had not saved what the game did.
    std::vector<std::string> notSaved = s.SafetyWith(kNotSaved);
    if (!notSaved.empty()) {
      EXPECT_TRUE(s.Last("find")["active"].get<bool>()) << where;
    }

    json readable;
    if (kind == FaultVfs::Kind::Cut) {
      CopyDir(data, data.string() + ".left");
      readable = ReadStoreRows(data.string() + ".left/" + PlayerPrefs::kFileName);
    }
    const SessionResult next = Play(data, LaunchAndLook());
    ASSERT_EQ(next.status, 0) << where;
    const json stored = next.Last("prefs");
    if (kind != FaultVfs::Kind::Cut) ExpectKeptOrReported(final, stored, s.safety, where);
    if (kind == FaultVfs::Kind::Cut) {
      ExpectReadableRowsKept(readable, stored, where);
    } else if (kind != FaultVfs::Kind::Full) {
      EXPECT_TRUE(notSaved.empty()) << where << ": a passing fault is retried, not reported";
      EXPECT_EQ(next.Last("state")["activeLevel"], 3) << where;
      EXPECT_EQ(next.Last("state")["gold"], final["GoldCounter"]["int"]) << where;
    }
    EXPECT_FALSE(next.Last("find")["active"].get<bool>()) << where << ": the next launch saves again";
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoreFaultGameTest,
                         ::testing::Values(FaultVfs::Kind::Open, FaultVfs::Kind::Write, FaultVfs::Kind::Sync,
                                           FaultVfs::Kind::Full, FaultVfs::Kind::Cut),
                         [](const auto& info) { return std::string(FaultVfs::Name(info.param)); });

}  // namespace
