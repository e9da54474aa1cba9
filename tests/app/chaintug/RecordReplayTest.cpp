#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

struct RunResult {
  int status = -1;
  std::vector<std::string> out;
  std::string err;
};

// Runs the real executable headless on a script; `args` are extra options.
RunResult Chaintug(const fs::path& data, const fs::path& script, const std::string& args = "") {
  const fs::path errFile = data.string() + ".stderr";
  const std::string cmd = std::string(CHAINTUG_BINARY_DIR) + "/app/chaintug/chaintug --headless --data '" +
                          data.string() + "' --script '" + script.string() + "' " + args + " 2>'" + errFile.string() +
                          "'";
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  std::string all;
  char buf[8192];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) all.append(buf, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  std::istringstream is(all);
  for (std::string line; std::getline(is, line);)
    if (!line.empty()) r.out.push_back(line);
  std::ifstream ef(errFile);
  r.err.assign(std::istreambuf_iterator<char>(ef), {});
  return r;
}

void WriteFile(const fs::path& f, const std::string& text) { std::ofstream(f) << text; }

std::string ReadFile(const fs::path& f) {
  std::ifstream in(f);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class RecordReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("chaintug-replay-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }
  fs::path dir_;
};

// The cars and the load of levels 1 and 2, by their object names.
std::string Finds(int level) { return "find T100\nfind AI_COUPE\nfind Load_0" + std::to_string(level - 1) + "\n"; }

// Levels 1 and 2 as a player would go through them, with frame lengths that change as a window's
// do: holds, releases, taps on and off the buttons, a rewarded video, claims and queries.
std::string Play() {
  return std::string(
             "ad finished\n"
             "click _startGameButton\n"
             "dt 0.0161\n"
             "wait 3.5\n"
             "press 250 400\n"
             "dt 0.0173\n"
             "wait 0.6\n"
             "move 262.5 380.25\n"
             "wait 0.7\n"
             "release\n"
             "tap 300 420\n"
             "frames 7\n"
             "tap\n"
             "dt 0.016712345678\n"  // a window frame: more digits than a short decimal
             "wait 0.9\n"
             "press\n"
             "wait 9\n"
             "state\n") +
         Finds(1) +  // the cars and the load while they move
         "wait 31\n"
         "release\n"
         "wait 6\n"
         "state\n" +
         Finds(1) +
         "events\n"
         "click buttonNextX3\n"
         "dt 0.0201\n"
         "wait 10\n"
         "prefs\n"
         "events\n"
         "click _startGameButton\n"
         "dt 0.0159\n"
         "wait 4\n"
         "press 100 300\n"
         "wait 2\n"
         "release\n"
         "dt 0.0171\n"
         "frames 20\n"
         "press\n"
         "wait 7\n" +
         Finds(2) +
         "wait 31\n"
         "release\n"
         "wait 6\n" +
         Finds(2) +
         "click buttonNext\n"
         "frames 10\n" +
         Finds(2) +
         "wait 3\n"
         "state\n"
         "prefs\n"
         "events\n";
}

}  // namespace

// A play recorded in one data folder replays in another (with a stale store, no seed, no remote
// file) to the same answers: every query of the play comes back at its frame with the same text,
// cars' and loads' positions included, and the recording ends with the final state and store.
TEST_F(RecordReplayTest, ARecordedPlayOfTwoLevelsReplaysBitForBit) {
  const fs::path play = dir_ / "play.script", rec = dir_ / "play.rec";
  WriteFile(play, Play());
  const std::string remote = (fs::path(CHAINTUG_SOURCE_DIR) / "tests/scenarios/remote/fixed_x3.json").string();
  RunResult original =
      Chaintug(dir_ / "data1", play, "--seed 11 --remote '" + remote + "' --record '" + rec.string() + "'");
  ASSERT_EQ(original.status, 0) << original.err;
  // The play did what it says: both levels won and the rewards stored.
  nlohmann::json lastState, lastPrefs;
  for (const std::string& l : original.out) {
    if (l.rfind("{\"state\"", 0) == 0) lastState = nlohmann::json::parse(l);
    if (l.rfind("{\"prefs\"", 0) == 0) lastPrefs = nlohmann::json::parse(l);
  }
  EXPECT_EQ(lastPrefs["prefs"]["LevelCounter"]["int"], 2) << lastPrefs;
  EXPECT_GT(lastPrefs["prefs"]["GoldCounter"]["int"].get<int>(), 900) << lastPrefs;
  EXPECT_EQ(lastState["state"]["activeLevel"], 2) << lastState;
  for (const std::string& l : original.out) {
    if (l.rfind("{\"find\"", 0) == 0) {
      EXPECT_NE(l.find("\"position\""), std::string::npos) << "not found: " << l;
    }
  }

  // A stale store in the replay's folder must not leak in.
  const fs::path stale = dir_ / "stale.script";
  WriteFile(stale, "setpref GoldCounter int 99999\nsetpref LevelCounter int 7\nsetpref Stale text left over\n");
  ASSERT_EQ(Chaintug(dir_ / "data2", stale).status, 0);

  const std::string recording = ReadFile(rec);
  RunResult replay = Chaintug(dir_ / "data2", rec);
  ASSERT_EQ(replay.status, 0) << replay.err << "\n" << recording.substr(0, 2000);
  ASSERT_EQ(replay.out.size(), original.out.size() + 2) << recording.substr(0, 2000);
  for (size_t i = 0; i < original.out.size(); ++i) EXPECT_EQ(replay.out[i], original.out[i]) << "answer " << i;
  EXPECT_EQ(nlohmann::json::parse(replay.out[original.out.size()]), lastState);
  EXPECT_EQ(nlohmann::json::parse(replay.out[original.out.size() + 1]), lastPrefs);

  // The recording holds no path and no file command: only the game's own data.
  EXPECT_EQ(recording.find(remote), std::string::npos);
  EXPECT_EQ(recording.find("screenshot"), std::string::npos);
  // It holds the pointer as it moved: presses, moves, releases.
  EXPECT_NE(recording.find("\ndown 250 400\n"), std::string::npos);
  EXPECT_NE(recording.find("\nmove "), std::string::npos);

  // Without the frame lengths the same input gives another play: the lengths are what matters.
  std::string fixedDt;
  std::istringstream lines(recording);
  for (std::string l; std::getline(lines, l);)
    if (l.rfind("dt ", 0) != 0) fixedDt += l + "\n";
  const fs::path other = dir_ / "fixed-dt.rec";
  WriteFile(other, fixedDt);
  RunResult changed = Chaintug(dir_ / "data3", other);
  ASSERT_EQ(changed.status, 0) << changed.err;
  bool anyFindDiffers = false;
  for (size_t i = 0; i < original.out.size() && i < changed.out.size(); ++i)
    if (original.out[i].rfind("{\"find\"", 0) == 0 && changed.out[i] != original.out[i]) anyFindDiffers = true;
  EXPECT_TRUE(anyFindDiffers);
}

// A recording of a recording is the same script: replaying writes nothing the play did not do.
TEST_F(RecordReplayTest, RecordingAReplayGivesTheSameScript) {
  const fs::path play = dir_ / "play.script", rec1 = dir_ / "1.rec", rec2 = dir_ / "2.rec";
  WriteFile(play,
            "setpref GoldCounter int 500\nad skipped\nclick _startGameButton\n"
            "wait 2\ntap 10 10\nmove 20 30\nframes 2\ndown 40 50\nmove 41 51\nrelease\nframes 1\nstate\n");
  ASSERT_EQ(Chaintug(dir_ / "d1", play, "--record '" + rec1.string() + "'").status, 0);
  ASSERT_EQ(Chaintug(dir_ / "d2", rec1, "--record '" + rec2.string() + "'").status, 0);
  const std::string a = ReadFile(rec1), b = ReadFile(rec2);
  EXPECT_EQ(a, b);
  // The store's values first, then what came before the first frame, then the first frame.
  EXPECT_NE(a.find("clearprefs\nsetpref GoldCounter int 500\nad skipped\ndt "), std::string::npos) << a;
  EXPECT_EQ(a.substr(a.size() - 12), "state\nprefs\n") << "a play that ends with its state gets the store added once";
  // down, move and release of one frame stay together in front of that frame.
  EXPECT_NE(a.find("down 40 50\nmove 41 51\nrelease\nframes 1\n"), std::string::npos) << a;
}

// --record needs a file it can write; the play does not start without it.
TEST_F(RecordReplayTest, AnUnwritableRecordingFileStopsTheRun) {
  const fs::path play = dir_ / "play.script";
  WriteFile(play, "frames 1\n");
  RunResult r = Chaintug(dir_ / "d", play, "--record '" + (dir_ / "no/such/folder/x.rec").string() + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cannot write the recording"), std::string::npos) << r.err;
}
