/*
 * Feeds short scripts to the console and checks the order of the hook calls, the printed text, the
 * error text and the status. Most tests stay in process: RunScript builds a Console on hooks that
 * append to one list of strings, which the test then compares or counts. The last test starts the
 * built executable on a script file instead, so its exit code and printed text are checked too.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/console/Console.h"

namespace {

// Keeps the hook calls in order as plain strings. The hooks capture this, so a Recorder must stay
// in place and outlive the Console that uses them.
struct Recorder {
  std::vector<std::string> calls;
  ConsoleHooks Hooks() {
    ConsoleHooks h;
    h.startGame = [this] { calls.push_back("start"); };
    h.frame = [this](double) { calls.push_back("frame"); };
    // Casting to int keeps the expected strings short: 270.0 is recorded as "270", and a fraction
    // would be cut off.
    h.press = [this](float x, float y) {
      calls.push_back("press " + std::to_string(int(x)) + " " + std::to_string(int(y)));
    };
    h.release = [this] { calls.push_back("release"); };
    h.screenCenter = [] { return std::pair<float, float>(270, 480); };
    // An empty string means the click worked; any other text is the reason it failed, and the
    // console reports it and stops with status 2.
    h.click = [this](const std::string& n) -> std::string {
      calls.push_back("click " + n);
      return n == "missing" ? "no active, interactable button named missing" : "";
    };
    h.ad = [this](const std::string& m) { calls.push_back("ad " + m); };
    // The brackets make stray spaces visible, so a value that kept its trailing blanks would not
    // match "[hello world]".
    h.setpref = [this](const std::string& k, const std::string& t, const std::string& v) -> std::string {
      calls.push_back("setpref " + k + " " + t + " [" + v + "]");
      return "";
    };
    h.prefs = [] { return nlohmann::ordered_json{{"GoldCounter", {{"int", 5}}}}; };
    h.quit = [this] { calls.push_back("quit"); };
    return h;
  }
};

// With the default dt of 0.5, a script's seconds convert to twice as many frames. Pass null for
// output that the test does not need.
int RunScript(Recorder& r, const std::string& script, std::string* out = nullptr, std::string* err = nullptr,
              double dt = 0.5) {
  Console c(r.Hooks(), dt);
  std::istringstream in(script);
  std::ostringstream o, e;
  int status = c.Run(in, o, e);
  if (out) *out = o.str();
  if (err) *err = e.str();
  return status;
}

}  // namespace

TEST(ConsoleTest, PrefsAndAdsBeforeTheFirstFrameApplyBeforeTheGameStarts) {
  Recorder r;
  std::string out;
  int status = RunScript(r,
                         "# set up\n"
                         "setpref LevelCounter int 3\n"
                         "setpref Name text hello world  \n"
                         "ad skipped\n"
                         "wait 1.0   # two frames at 0.5 s\n"
                         "tap 10 20\n"
                         "press\n"
                         "release\n"
                         "click buttonNext\n"
                         "prefs\n",
                         &out);
  EXPECT_EQ(status, 0);
  // "start" comes only after the settings, since the wait is the first command here that needs a
  // frame. A frame runs between each press and its release, and the press without a position lands
  // on the centre, 270 480.
  std::vector<std::string> want = {"setpref LevelCounter int [3]",
                                   "setpref Name text [hello world]",
                                   "ad skipped",
                                   "start",
                                   "frame",
                                   "frame",
                                   "press 10 20",
                                   "frame",
                                   "release",
                                   "press 270 480",
                                   "frame",
                                   "release",
                                   "click buttonNext"};
  EXPECT_EQ(r.calls, want);
  EXPECT_EQ(out, "{\"prefs\":{\"GoldCounter\":{\"int\":5}}}\n");
}

// At 0.5 s a frame, the limits of 86400 seconds and 172800 frames are the same length. The values
// 1e39 and 1e40 fit a double but overflow a float, so they count as not finite.
TEST(ConsoleTest, ErrorsStopTheRunWithStatusTwo) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"frames 1\nfly away\nframes 1\n", "unknown command 'fly'"},
      {"click missing\n", "no active, interactable button named missing"},
      {"wait soon\n", "usage: wait SECONDS"},
      {"ad maybe\n", "usage: ad"},
      {"setpref K bool 1\n", "usage: setpref"},
      // More than a day of game time in one command, and numbers that are not finite.
      {"wait 1e7\n", "at most 86400 seconds"},
      {"wait 1e30\n", "at most 86400 seconds"},
      {"frames 100000000\n", "at most 172800 frames"},
      {"wait inf\n", "not a finite number"},
      {"wait nan\n", "not a finite number"},
      {"tap nan 3\n", "not a finite position"},
      {"press 1e39 3\n", "not a finite position"},
      {"setpref K float nan\n", "not a finite float"},
      {"setpref K float -inf\n", "not a finite float"},
      {"setpref K float 1e40\n", "not a finite float"},
  };
  for (auto& c : cases) {
    Recorder r;
    std::string err;
    EXPECT_EQ(RunScript(r, c.script, nullptr, &err), 2) << c.script;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_NE(err.find("line"), std::string::npos);
  }
  // Lines run as they are reached, so the frame before the bad line has already happened when the
  // error stops the script.
  Recorder r;
  RunScript(r, "frames 1\nfly away\nframes 1\n");
  EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "frame"), 1);  // nothing after the error
  // A refused run runs no frame at all; the limit itself is allowed.
  Recorder big;
  // 86400.5 s would be 172801 frames, one past the limit.
  EXPECT_EQ(RunScript(big, "wait 86400.5\n"), 2);
  EXPECT_EQ(std::count(big.calls.begin(), big.calls.end(), "frame"), 0);
  Recorder limit;
  EXPECT_EQ(RunScript(limit, "frames 172800\n"), 0);
  EXPECT_EQ(std::count(limit.calls.begin(), limit.calls.end(), "frame"), 172800);
}

TEST(ConsoleTest, QuitRunsTheQuitHooksAndEndsWithStatusZero) {
  Recorder r;
  EXPECT_EQ(RunScript(r, "frames 2\nquit\nframes 5\n"), 0);
  EXPECT_EQ(r.calls.back(), "quit");
  EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), "frame"), 2);
}

// The real executable end to end.
TEST(ConsoleTest, ExecutableRunsAScriptAndReportsErrors) {
  std::string bin = std::string(CHAINTUG_BINARY_DIR) + "/app/chaintug/chaintug";
  std::string data = ::testing::TempDir() + "/console_exe";
  // Both runs share the data folder and the script path, so the second script overwrites the
  // first.
  auto run = [&](const std::string& script, std::string& out) {
    std::string path = data + ".script";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(script.c_str(), f);
    std::fclose(f);
    // Joining stderr to stdout lets the pipe catch the error messages as well.
    std::string cmd = bin + " --headless --demo --data " + data + " --seed 1 --script " + path + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    out.clear();
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // pclose waits for the program and returns a wait status, from which the macro takes the exit
    // code.
    return WEXITSTATUS(pclose(p));
  };
  std::string out;
  EXPECT_EQ(run("frames 2\nstate\nfind DemoRoot\nquit\n", out), 0) << out;
  EXPECT_NE(out.find("{\"state\":{"), std::string::npos) << out;
  EXPECT_NE(out.find("\"name\":\"DemoRoot\""), std::string::npos) << out;
  EXPECT_EQ(run("frames 1\nexplode\n", out), 2);
  EXPECT_NE(out.find("unknown command 'explode'"), std::string::npos) << out;
}
