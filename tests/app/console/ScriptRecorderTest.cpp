#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/console/Console.h"
#include "app/console/ScriptRecorder.h"

namespace {

// What a game sees of a play: the launch, then per frame its length and the pointer changes and
// clicks before it. Doubles and floats are kept as bits, so "equal" means bit for bit.
struct Trace {
  std::vector<std::string> lines;
  static std::string Bits(double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return std::to_string(b);
  }
  static std::string Bits(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return std::to_string(b);
  }
  void Add(const std::string& l) { lines.push_back(l); }
};

// Console hooks that write what the replay does into a trace.
ConsoleHooks TraceHooks(Trace& t) {
  ConsoleHooks h;
  h.startGame = [&t] { t.Add("start"); };
  h.frame = [&t](double dt) { t.Add("frame " + Trace::Bits(dt)); };
  h.press = [&t](float x, float y) { t.Add("press " + Trace::Bits(x) + " " + Trace::Bits(y)); };
  h.move = [&t](float x, float y) { t.Add("move " + Trace::Bits(x) + " " + Trace::Bits(y)); };
  h.release = [&t] { t.Add("release"); };
  h.click = [&t](const std::string& n) {
    t.Add("click " + n);
    return std::string();
  };
  h.setpref = [&t](const std::string& k, const std::string& type, const std::string& v) {
    t.Add("setpref " + k + " " + type + " [" + v + "]");
    return std::string();
  };
  h.seed = [&t](uint32_t s) {
    t.Add("seed " + std::to_string(s));
    return std::string();
  };
  h.screen = [&t](int w, int ht) {
    t.Add("screen " + std::to_string(w) + " " + std::to_string(ht));
    return std::string();
  };
  h.remote = [&t](const nlohmann::json& v) {
    t.Add("remote " + v.dump());
    return std::string();
  };
  h.clearprefs = [&t] {
    t.Add("clearprefs");
    return std::string();
  };
  h.state = [&t] {
    t.Add("state");
    return nlohmann::ordered_json::object();
  };
  h.prefs = [&t] {
    t.Add("prefs");
    return nlohmann::ordered_json::object();
  };
  h.quit = [&t] { t.Add("quit"); };
  return h;
}

int Replay(const std::string& script, Trace& t, std::string* err = nullptr) {
  Console c(TraceHooks(t), 1.0 / 60);
  std::istringstream in(script);
  std::ostringstream o, e;
  int status = c.Run(in, o, e);
  if (err) *err = e.str();
  return status;
}

// One frame of a play as the game lived it.
struct Frame {
  double dt;
  std::vector<std::pair<char, std::pair<float, float>>> pointer;  // 'p'ress, 'm'ove, 'r'elease
  std::string clickAfter;                                         // a console click after the frame
};

}  // namespace

// A play with frame lengths that no decimal of a few digits holds, several pointer changes in one
// frame (a click within a long frame), positions that are not whole pixels and clicks between
// frames replays to the same frames, the same pointer and the same bits.
TEST(ScriptRecorderTest, AReplayRunsTheRecordedFramesAndPointerBitForBit) {
  const std::vector<Frame> play = {
      {1.0 / 60, {}, ""},
      {1.0 / 60, {{'p', {270.f, 480.f}}}, ""},
      {0.1 + 0.2, {{'m', {0.1f, 959.75f}}, {'r', {0.1f, 959.75f}}, {'p', {1e-3f, 3.3333333f}}}, ""},
      {0.1 + 0.2, {}, "_startGameButton"},
      {0.016712345678901, {{'m', {-0.f, 123456.7f}}}, ""},
      {1.0 / 3, {{'r', {-0.f, 123456.7f}}}, "buttonNext"},
      {1.0 / 60, {}, ""},
      {1.0 / 60, {}, ""},
  };
  std::ostringstream sink;
  ScriptRecorder rec(&sink);
  Trace original;
  ScriptRecorder::Launch launch;
  launch.seed = 4000000000u;
  launch.width = 720;
  launch.height = 1280;
  rec.Begin(launch);
  original.Add("seed 4000000000");
  original.Add("screen 720 1280");
  original.Add("remote {}");
  original.Add("clearprefs");
  original.Add("start");
  for (const Frame& f : play) {
    rec.BeginFrame(f.dt);
    for (auto& [kind, p] : f.pointer) {
      const std::string at = " " + Trace::Bits(p.first) + " " + Trace::Bits(p.second);
      if (kind == 'p') {
        rec.Press(p.first, p.second);
        original.Add("press" + at);
      } else if (kind == 'm') {
        rec.Move(p.first, p.second);
        original.Add("move" + at);
      } else {
        rec.Release();
        original.Add("release");
      }
    }
    rec.EndFrame();
    original.Add("frame " + Trace::Bits(f.dt));
    if (!f.clickAfter.empty()) {
      rec.Command("click " + f.clickAfter);
      original.Add("click " + f.clickAfter);
    }
  }
  rec.Finish(true);
  original.Add("state");
  original.Add("prefs");
  original.Add("quit");

  // The pointer changes of a frame are queued before it runs, as the game applies them at its start.
  Trace replayed;
  std::string err;
  ASSERT_EQ(Replay(rec.Snapshot(), replayed, &err), 0) << err << rec.Snapshot();
  EXPECT_EQ(replayed.lines, original.lines) << rec.Snapshot();
  EXPECT_EQ(sink.str(), rec.Snapshot()) << "the file sink holds every line as written";
  // Equal frame lengths share one `frames` line.
  EXPECT_NE(rec.Snapshot().find("frames 2\n"), std::string::npos) << rec.Snapshot();
}

// The launch carries every store value and remote value unchanged, also texts that a `setpref`
// line cannot hold; a key that is no script word is left out with a note, not written broken.
TEST(ScriptRecorderTest, TheLaunchCarriesTheStoreAndTheRemoteValuesExactly) {
  struct Case {
    const char* text;
    const char* command;  // how the recorder must write it
  };
  const Case texts[] = {
      {"2024-02-14 10:00:00", "setpref"}, {"", "setpreftext"},           {"a # not a comment", "setpreftext"},
      {"  padded  ", "setpreftext"},      {"two\nlines", "setpreftext"}, {"{\"json\":[1,2]}", "setpref"},
  };
  ScriptRecorder::Launch launch;
  launch.prefs["Gold"] = {{"int", -2147483647 - 1}};
  launch.prefs["Ratio"] = {{"float", 0.1f}};
  launch.prefs["Tiny"] = {{"float", 1.17549435e-38f}};
  for (size_t i = 0; i < std::size(texts); ++i) launch.prefs["T" + std::to_string(i)] = {{"text", texts[i].text}};
  launch.prefs["bad key"] = {{"int", 1}};
  launch.remote = {{"level_x3", "3"}, {"tag#", "a#b"}, {"json", "{\"k\": [1, 2]}"}};
  ScriptRecorder rec;
  rec.Begin(launch);
  rec.Finish(false);
  const std::string script = rec.Snapshot();

  Trace t;
  std::string err;
  ASSERT_EQ(Replay(script, t, &err), 0) << err << script;
  auto has = [&](const std::string& l) { return std::find(t.lines.begin(), t.lines.end(), l) != t.lines.end(); };
  EXPECT_TRUE(has("setpref Gold int [-2147483648]"));
  EXPECT_TRUE(has("setpref Ratio float [" + ScriptRecorder::Number(0.1f) + "]"));
  EXPECT_EQ(std::stof(ScriptRecorder::Number(0.1f)), 0.1f);
  EXPECT_EQ(std::stof(ScriptRecorder::Number(1.17549435e-38f)), 1.17549435e-38f);
  for (size_t i = 0; i < std::size(texts); ++i) {
    const std::string key = "T" + std::to_string(i);
    EXPECT_TRUE(has("setpref " + key + " text [" + texts[i].text + "]")) << key << "\n" << script;
    EXPECT_NE(script.find(std::string(texts[i].command) + " " + key + " "), std::string::npos) << key << "\n" << script;
  }
  EXPECT_TRUE(has("remote " + launch.remote.dump())) << script;
  EXPECT_FALSE(has("setpref bad key int [1]"));
  EXPECT_NE(script.find("# the key \"bad key\""), std::string::npos) << script;
}

// The launch commands change how the game starts, so after its first frame they are an error,
// like any malformed recording line; nothing of them reaches the game.
TEST(ScriptRecorderTest, LaunchCommandsAfterTheFirstFrameAndMalformedLinesFail) {
  const char* lines[] = {
      "frames 1\nseed 3\n",
      "frames 1\nremote {}\n",
      "frames 1\nclearprefs\n",
      "seed -1\n",
      "seed 4294967296\n",
      "remote [\"a\"]\n",
      "remote {\"k\":3}\n",
      "dt 0\n",
      "dt nan\n",
      "dt 3601\n",
      "down 1\n",
      "move 1 inf\n",
      "screen 10 10\n",
      "setpreftext K notjson\n",
  };
  for (const char* script : lines) {
    Trace t;
    std::string err;
    EXPECT_EQ(Replay(script, t, &err), 2) << script;
    EXPECT_NE(err.find("script error"), std::string::npos) << script;
    for (const std::string& l : t.lines) EXPECT_TRUE(l.rfind("frame", 0) == 0 || l == "start") << script << ": " << l;
  }
}
