/*
 * Runs a text script, one command per line, against the functions the host put into the hooks. Run
 * feeds lines to Execute, which strips comments, checks the arguments and calls a hook, or passes
 * the commands of a recorded play to ExecuteRecording. The game starts lazily, at the first
 * command that calls EnsureStarted, so commands before it can still set launch conditions. Answers
 * go to `out` as JSON lines, errors to `err`. A false from Execute ends the run, and status_ tells
 * a quit (0) from an error (2).
 */
#include "app/console/Console.h"

#include "app/console/NumberParse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

namespace {

// Runs of blanks count as one separator and there is no quoting, so a value that may hold blanks
// has to be cut from the line itself.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream is(line);
  std::string w;
  while (is >> w) out.push_back(w);
  return out;
}

}  // namespace

// A frame length of zero, below zero or NaN falls back to 1/60, because `wait` and MaxFrames
// divide by it.
Console::Console(ConsoleHooks hooks, double frameDt)
    : h_(std::move(hooks)), frameDt_(frameDt > 0 ? frameDt : 1.0 / 60) {}

int Console::Run(std::istream& script, std::ostream& out, std::ostream& err) {
  std::string line;
  // A script that just runs out of lines returns 0 without calling the quit hook.
  while (std::getline(script, line)) {
    if (!Execute(line, out, err)) return status_;
  }
  return 0;
}

// Returns false so that a command can end the run with `return Fail(...)`.
bool Console::Fail(std::ostream& err, const std::string& msg) {
  err << "script error (line " << lineNo_ << "): " << msg << "\n";
  err.flush();
  status_ = 2;
  return false;
}

// The flag is set before the hook runs, so a nested call during the start cannot start the game
// again.
void Console::EnsureStarted() {
  if (started_) return;
  started_ = true;
  if (h_.startGame) h_.startGame();
}

// The limit is in game time, so shorter frames allow more of them: each 60 s of it is 3600 frames
// at 1/60 s.
long long Console::MaxFrames() const { return std::llround(kMaxRunSeconds / frameDt_); }

// A count of zero still starts the game, without running a frame.
void Console::RunFrames(long n) {
  EnsureStarted();
  for (long i = 0; i < n; ++i)
    if (h_.frame) h_.frame(frameDt_);
}

bool Console::Execute(const std::string& raw, std::ostream& out, std::ostream& err) {
  // Blank and comment lines count too, so the number in an error matches the script file.
  ++lineNo_;
  std::string line = raw;
  // Everything from the first # on is dropped, even inside a value: `setpref name text a#b` passes
  // on just a.
  if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
  auto w = Split(line);
  if (w.empty()) return true;
  const std::string& cmd = w[0];
  // The bounds count the words after the command. Test this before reading w[1] or later words,
  // which may not exist.
  auto want = [&](size_t lo, size_t hi) { return w.size() - 1 >= lo && w.size() - 1 <= hi; };

  // A number that parses but is infinite or NaN gets its own message.
  auto nonFinite = [](const std::string& text, bool asFloat) {
    // strtod reads "inf" and "nan" and turns 1e999 into infinity. With asFloat the value is
    // narrowed first, so 1e39, which fits a double, counts as not finite.
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && !(asFloat ? std::isfinite(static_cast<float>(v)) : std::isfinite(v));
  };
  if (cmd == "wait") {
    double s;
    if (want(1, 1) && nonFinite(w[1], false)) return Fail(err, "wait " + w[1] + ": not a finite number of seconds");
    if (!want(1, 1) || !ParseWholeDouble(w[1], s) || s < 0) return Fail(err, "usage: wait SECONDS");
    if (s > kMaxRunSeconds)
      return Fail(err, "wait " + w[1] + ": at most " + std::to_string(static_cast<long>(kMaxRunSeconds)) +
                           " seconds (a day of game time) in one command");
    // Rounds to the nearest whole frame: at 1/60 s, `wait 0.5` runs 30 frames, while `wait 0.005`
    // is 0.3 of a frame and runs none.
    RunFrames(static_cast<long>(std::llround(s / frameDt_)));
  } else if (cmd == "frames") {
    long long n;
    if (!want(1, 1) || !ParseWholeLong(w[1], n) || n < 0) return Fail(err, "usage: frames N");
    if (n > MaxFrames())
      return Fail(err, "frames " + w[1] + ": at most " + std::to_string(MaxFrames()) +
                           " frames (a day of game time) in one command");
    RunFrames(static_cast<long>(n));
  } else if (cmd == "press" || cmd == "tap") {
    float x = 0, y = 0;
    if (want(2, 2)) {
      double dx, dy;
      if (nonFinite(w[1], true) || nonFinite(w[2], true))
        return Fail(err, cmd + ": not a finite position: " + w[1] + " " + w[2]);
      if (!ParseWholeFloat(w[1], dx) || !ParseWholeFloat(w[2], dy)) return Fail(err, "usage: " + cmd + " [X Y]");
      x = static_cast<float>(dx);
      y = static_cast<float>(dy);
    } else if (want(0, 0)) {
      EnsureStarted();
      if (h_.screenCenter) std::tie(x, y) = h_.screenCenter();
    } else {
      return Fail(err, "usage: " + cmd + " [X Y]");
    }
    EnsureStarted();
    if (h_.press) h_.press(x, y);
    // The pointer stays down for one whole frame so that the game's update can see it; `tap` lets
    // go after that, `press` holds on until a `release`. The recorded `down` differs in that it
    // runs no frame.
    RunFrames(1);
    if (cmd == "tap" && h_.release) h_.release();
  } else if (cmd == "release") {
    if (!want(0, 0)) return Fail(err, "usage: release");
    EnsureStarted();
    if (h_.release) h_.release();
  } else if (cmd == "click") {
    if (!want(1, 1)) return Fail(err, "usage: click NAME");
    // The game's first frame runs before a first-command click, so its screens exist to be clicked.
    if (!started_) RunFrames(1);
    // Hooks that return a text answer with an empty one on success and with the reason otherwise.
    std::string e = h_.click ? h_.click(w[1]) : "clicking is not available";
    if (!e.empty()) return Fail(err, "click " + w[1] + ": " + e);
  } else if (cmd == "ad") {
    static const char* modes[] = {"finished", "skipped", "failed", "unavailable"};
    bool ok = want(1, 1) && std::find(std::begin(modes), std::end(modes), w[1]) != std::end(modes);
    if (!ok) return Fail(err, "usage: ad finished|skipped|failed|unavailable");
    if (h_.ad) h_.ad(w[1]);
  } else if (cmd == "setpref") {
    // At least one word of value is required, so an empty text cannot be set here; `setpreftext
    // KEY ""` can do it.
    if (w.size() < 4 || (w[2] != "int" && w[2] != "float" && w[2] != "text"))
      return Fail(err, "usage: setpref KEY int|float|text VALUE");
    // A text value may contain spaces: take the rest of the line after the type.
    std::string value;
    if (w[2] == "text") {
      // The search for the type starts after the key, so a key that contains "text" is not
      // mistaken for it: `setpref text1 text a  b` gives the value "a  b" with both inner blanks
      // kept.
      size_t pos = line.find(w[2], line.find(w[1]) + w[1].size()) + w[2].size();
      value = line.substr(pos);
      value.erase(0, value.find_first_not_of(" \t"));
      value.erase(value.find_last_not_of(" \t\r") + 1);
    } else {
      if (w.size() != 4) return Fail(err, "usage: setpref KEY int|float|text VALUE");
      value = w[3];
      double f;
      // The parsed number is only a check; the hook receives the text and converts it itself. An
      // int is left wholly to the hook.
      if (w[2] == "float" && !ParseWholeFloat(value, f))
        return Fail(err, "setpref " + w[1] + ": not a finite float: " + value);
    }
    std::string e = h_.setpref ? h_.setpref(w[1], w[2], value) : "preferences are not available";
    if (!e.empty()) return Fail(err, "setpref " + w[1] + ": " + e);
  } else if (cmd == "screenshot") {
    if (!want(1, 1)) return Fail(err, "usage: screenshot FILE");
    EnsureStarted();
    std::string e = h_.screenshot ? h_.screenshot(w[1]) : "screenshots need the window (run without --headless)";
    if (!e.empty()) return Fail(err, "screenshot " + w[1] + ": " + e);
  } else if (cmd == "resize") {
    long long wd, ht;
    if (!want(2, 2) || !ParseWholeLong(w[1], wd) || !ParseWholeLong(w[2], ht) || wd < 64 || ht < 64 || wd > 8192 ||
        ht > 8192)
      return Fail(err, "usage: resize WIDTH HEIGHT (64 to 8192 pixels)");
    if (h_.resize) h_.resize(static_cast<int>(wd), static_cast<int>(ht));
  } else if (cmd == "safearea") {
    long long v[4];
    bool ok = want(4, 4);
    // A wrong word count makes ok false from the start, so the loop never reads past the end of w.
    for (int i = 0; ok && i < 4; ++i) ok = ParseWholeLong(w[i + 1], v[i]) && v[i] >= 0 && v[i] <= 4096;
    if (!ok) return Fail(err, "usage: safearea LEFT BOTTOM RIGHT TOP (pixels)");
    if (h_.safeArea)
      h_.safeArea(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3]));
  } else if (cmd == "quit") {
    // Stopping here is no error: false ends the reading, and Run returns the 0 set below.
    if (h_.quit) h_.quit();
    status_ = 0;
    return false;
  } else if (cmd == "prefs" || cmd == "events" || cmd == "state" || cmd == "notifications") {
    if (!want(0, 0)) return Fail(err, "usage: " + cmd);
    // None of these queries starts the game, so `prefs` on the first line shows the store as it is
    // before the launch.
    auto& hook = cmd == "prefs" ? h_.prefs : cmd == "events" ? h_.events : cmd == "state" ? h_.state : h_.notifications;
    nlohmann::ordered_json body = hook ? hook() : nlohmann::ordered_json::object();
    out << nlohmann::ordered_json{{cmd, body}}.dump() << "\n";
    // Flushed at once, so a program reading through a pipe gets the answer before the next command
    // runs.
    out.flush();
  } else if (cmd == "find") {
    if (!want(1, 1)) return Fail(err, "usage: find NAME");
    nlohmann::ordered_json r = h_.find ? h_.find(w[1]) : nlohmann::ordered_json();
    // An object that does not exist is an answer, not an error: the script goes on.
    if (r.is_null()) r = {{"name", w[1]}, {"found", false}, {"active", false}};
    out << nlohmann::ordered_json{{"find", r}}.dump() << "\n";
    out.flush();
  } else if (IsRecordingCommand(cmd)) {
    return ExecuteRecording(cmd, w, line, err);
  } else {
    return Fail(err, "unknown command '" + cmd + "'");
  }
  return true;
}

// ---- the commands a recorded play is written in ----

bool Console::IsRecordingCommand(const std::string& cmd) {
  // A name added here needs its own branch in ExecuteRecording, whose final else runs clearprefs
  // for whatever is left over.
  static const char* names[] = {"dt", "down", "move", "screen", "setpreftext", "seed", "remote", "clearprefs"};
  return std::find(std::begin(names), std::end(names), cmd) != std::end(names);
}

bool Console::ExecuteRecording(const std::string& cmd, const std::vector<std::string>& w, const std::string& line,
                               std::ostream& err) {
  const size_t args = w.size() - 1;
  // The text after the command word: a JSON value may hold blanks.
  auto rest = [&] {
    // The command is the line's first word, so the first match is the command itself and not a
    // copy of it inside the value.
    std::string r = line.substr(line.find(cmd) + cmd.size());
    r.erase(0, r.find_first_not_of(" \t"));
    r.erase(r.find_last_not_of(" \t\r") + 1);
    return r;
  };
  if (cmd == "dt") {
    double s;
    // A window frame can stall for seconds (a dragged window); the recording keeps its real length.
    if (args != 1 || !ParseWholeDouble(w[1], s) || s <= 0 || s > 3600)
      return Fail(err, "usage: dt SECONDS (0 < SECONDS <= 3600)");
    // Holds for all later frames until the next `dt`, and `wait` converts with it: after `dt 0.5`,
    // `wait 2` runs 4 frames.
    frameDt_ = s;
  } else if (cmd == "down" || cmd == "move") {
    double x, y;
    if (args != 2 || !ParseWholeDouble(w[1], x) || !ParseWholeDouble(w[2], y))
      return Fail(err, "usage: " + cmd + " X Y");
    // No frame runs here, so several pointer changes can fall between two frames, as they do in
    // real play.
    EnsureStarted();
    auto& hook = cmd == "down" ? h_.press : h_.move;
    if (hook) hook(static_cast<float>(x), static_cast<float>(y));
  } else if (cmd == "screen") {
    long long wd, ht;
    if (args != 2 || !ParseWholeLong(w[1], wd) || !ParseWholeLong(w[2], ht) || wd < 64 || ht < 64 || wd > 8192 ||
        ht > 8192)
      return Fail(err, "usage: screen WIDTH HEIGHT (64 to 8192 pixels)");
    // Does not start the game, so the size can be set ahead of the launch. A missing hook is an
    // error here, whereas `resize` passes over it.
    std::string e =
        h_.screen ? h_.screen(static_cast<int>(wd), static_cast<int>(ht)) : "the screen size is not available";
    if (!e.empty()) return Fail(err, "screen: " + e);
  } else if (cmd == "setpreftext") {
    nlohmann::json value;
    if (args < 2) return Fail(err, "usage: setpreftext KEY \"JSON TEXT\"");
    std::string text = rest();
    // Cuts the key as well: `setpreftext name "a b"` leaves "a b" in its quotes for the JSON
    // parser.
    text = text.substr(text.find(w[1]) + w[1].size());
    // With exceptions turned off, bad JSON gives a discarded value, which is not a string and so
    // ends in the usage error.
    value = nlohmann::json::parse(text, nullptr, false);
    if (!value.is_string()) return Fail(err, "usage: setpreftext KEY \"JSON TEXT\"");
    std::string e = h_.setpref ? h_.setpref(w[1], "text", value.get<std::string>()) : "preferences are not available";
    if (!e.empty()) return Fail(err, "setpreftext " + w[1] + ": " + e);
  } else {
    // These three set launch conditions, which a started game may already have used. Even `frames
    // 0` counts as a start. The setpref commands are not held to this.
    if (started_) return Fail(err, cmd + " must come before the game's first frame");
    std::string e;
    if (cmd == "seed") {
      long long n;
      if (args != 1 || !ParseWholeLong(w[1], n) || n < 0 || n > 0xFFFFFFFFLL)
        return Fail(err, "usage: seed N (0 to 4294967295)");
      e = h_.seed ? h_.seed(static_cast<uint32_t>(n)) : "the seed is not available";
    } else if (cmd == "remote") {
      nlohmann::json values = nlohmann::json::parse(rest(), nullptr, false);
      if (!values.is_object()) return Fail(err, "usage: remote {\"KEY\":\"VALUE\",...}");
      // All values are checked before the hook is called, so one bad entry leaves the
      // configuration untouched.
      for (const auto& [key, v] : values.items())
        if (!v.is_string()) return Fail(err, "remote: the value of " + key + " is not a text");
      e = h_.remote ? h_.remote(values) : "the remote configuration is not available";
    } else {
      if (args != 0) return Fail(err, "usage: clearprefs");
      e = h_.clearprefs ? h_.clearprefs() : "preferences are not available";
    }
    if (!e.empty()) return Fail(err, cmd + ": " + e);
  }
  return true;
}
