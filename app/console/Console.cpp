#include "app/console/Console.h"

#include "app/console/NumberParse.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream is(line);
  std::string w;
  while (is >> w) out.push_back(w);
  return out;
}

}  // namespace

Console::Console(ConsoleHooks hooks, double frameDt) : h_(std::move(hooks)), frameDt_(frameDt > 0 ? frameDt : 1.0 / 60) {}

int Console::Run(std::istream& script, std::ostream& out, std::ostream& err) {
  std::string line;
  while (std::getline(script, line)) {
    if (!Execute(line, out, err)) return status_;
  }
  return 0;
}

bool Console::Fail(std::ostream& err, const std::string& msg) {
  err << "script error (line " << lineNo_ << "): " << msg << "\n";
  err.flush();
  status_ = 2;
  return false;
}

void Console::EnsureStarted() {
  if (started_) return;
  started_ = true;
  if (h_.startGame) h_.startGame();
}

void Console::RunFrames(long n) {
  EnsureStarted();
  for (long i = 0; i < n; ++i)
    if (h_.frame) h_.frame(frameDt_);
}

bool Console::Execute(const std::string& raw, std::ostream& out, std::ostream& err) {
  ++lineNo_;
  std::string line = raw;
  if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
  auto w = Split(line);
  if (w.empty()) return true;
  const std::string& cmd = w[0];
  auto want = [&](size_t lo, size_t hi) { return w.size() - 1 >= lo && w.size() - 1 <= hi; };

  if (cmd == "wait") {
    double s;
    if (!want(1, 1) || !ParseWholeDouble(w[1], s) || s < 0) return Fail(err, "usage: wait SECONDS");
    RunFrames(static_cast<long>(std::llround(s / frameDt_)));
  } else if (cmd == "frames") {
    long long n;
    if (!want(1, 1) || !ParseWholeLong(w[1], n) || n < 0) return Fail(err, "usage: frames N");
    RunFrames(n);
  } else if (cmd == "press" || cmd == "tap") {
    float x = 0, y = 0;
    if (want(2, 2)) {
      double dx, dy;
      if (!ParseWholeDouble(w[1], dx) || !ParseWholeDouble(w[2], dy)) return Fail(err, "usage: " + cmd + " [X Y]");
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
    std::string e = h_.click ? h_.click(w[1]) : "clicking is not available";
    if (!e.empty()) return Fail(err, "click " + w[1] + ": " + e);
  } else if (cmd == "ad") {
    static const char* modes[] = {"finished", "skipped", "failed", "unavailable"};
    bool ok = want(1, 1) && std::find(std::begin(modes), std::end(modes), w[1]) != std::end(modes);
    if (!ok) return Fail(err, "usage: ad finished|skipped|failed|unavailable");
    if (h_.ad) h_.ad(w[1]);
  } else if (cmd == "setpref") {
    if (w.size() < 4 || (w[2] != "int" && w[2] != "float" && w[2] != "text"))
      return Fail(err, "usage: setpref KEY int|float|text VALUE");
    // A text value may contain spaces: take the rest of the line after the type.
    std::string value;
    if (w[2] == "text") {
      size_t pos = line.find(w[2], line.find(w[1]) + w[1].size()) + w[2].size();
      value = line.substr(pos);
      value.erase(0, value.find_first_not_of(" \t"));
      value.erase(value.find_last_not_of(" \t\r") + 1);
    } else {
      if (w.size() != 4) return Fail(err, "usage: setpref KEY int|float|text VALUE");
      value = w[3];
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
    for (int i = 0; ok && i < 4; ++i) ok = ParseWholeLong(w[i + 1], v[i]) && v[i] >= 0 && v[i] <= 4096;
    if (!ok) return Fail(err, "usage: safearea LEFT BOTTOM RIGHT TOP (pixels)");
    if (h_.safeArea)
      h_.safeArea(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3]));
  } else if (cmd == "quit") {
    if (h_.quit) h_.quit();
    status_ = 0;
    return false;
  } else if (cmd == "prefs" || cmd == "events" || cmd == "state") {
    if (!want(0, 0)) return Fail(err, "usage: " + cmd);
    auto& hook = cmd == "prefs" ? h_.prefs : (cmd == "events" ? h_.events : h_.state);
    nlohmann::ordered_json body = hook ? hook() : nlohmann::ordered_json::object();
    out << nlohmann::ordered_json{{cmd, body}}.dump() << "\n";
    out.flush();
  } else if (cmd == "find") {
    if (!want(1, 1)) return Fail(err, "usage: find NAME");
    nlohmann::ordered_json r = h_.find ? h_.find(w[1]) : nlohmann::ordered_json();
    if (r.is_null()) r = {{"name", w[1]}, {"found", false}, {"active", false}};
    out << nlohmann::ordered_json{{"find", r}}.dump() << "\n";
    out.flush();
  } else {
    return Fail(err, "unknown command '" + cmd + "'");
  }
  return true;
}
