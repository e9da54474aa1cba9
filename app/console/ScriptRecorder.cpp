#include "app/console/ScriptRecorder.h"

#include <charconv>
#include <ostream>
#include <sstream>

namespace {

// A word the console reads back as one token: not empty, no blank, no comment mark.
bool IsWord(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c == '#' || static_cast<unsigned char>(c) <= ' ') return false;
  return true;
}

// A text `setpref KEY text VALUE` carries unchanged: the console takes the rest of the line and
// trims blanks at both ends, and a '#' would start a comment.
bool FitsSetpref(const std::string& s) {
  if (s.empty() || s.front() == ' ' || s.front() == '\t' || s.back() == ' ' || s.back() == '\t') return false;
  for (char c : s)
    if (c == '#' || (static_cast<unsigned char>(c) < ' ' && c != '\t')) return false;
  return true;
}

}  // namespace

ScriptRecorder::ScriptRecorder(std::ostream* sink) : sink_(sink) {}

std::string ScriptRecorder::Number(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The float's own value as a double: the console reads a double and narrows it, which gives these
// bits back (a shortest float text read as a double could round the other way).
std::string ScriptRecorder::Number(float v) { return Number(static_cast<double>(v)); }

std::string ScriptRecorder::OneLineJson(const nlohmann::json& v) {
  std::string s = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string out;
  out.reserve(s.size());
  // '#' only occurs inside strings of the dumped text; \u0023 reads back as the same character.
  for (char c : s) out += c == '#' ? std::string("\\u0023") : std::string(1, c);
  return out;
}

void ScriptRecorder::Write(const std::string& line) {
  text_ += line;
  text_ += '\n';
  if (sink_) *sink_ << line << '\n';
}

void ScriptRecorder::Comment(const std::string& text) {
  if (finished_) return;
  Flush();
  std::istringstream is(text);
  for (std::string l; std::getline(is, l);) Write(l.empty() ? "#" : "# " + l);
}

void ScriptRecorder::Begin(const Launch& l) {
  if (begun_) return;
  begun_ = true;
  if (!l.note.empty()) Comment(l.note);
  Write("seed " + std::to_string(l.seed));
  ScreenSize(l.width, l.height);
  // The play's own remote values replace whatever the replaying machine has.
  nlohmann::json remote = nlohmann::json::object();
  if (l.remote.is_object())
    for (const auto& [key, v] : l.remote.items())
      if (v.is_string()) remote[key] = v;
  Write("remote " + OneLineJson(remote));
  Write("clearprefs");
  if (l.prefs.is_object()) {
    for (const auto& [key, v] : l.prefs.items()) {
      if (!IsWord(key)) {
        Comment("the key " + OneLineJson(key) + " cannot be written as a script word; the replay lacks it");
        continue;
      }
      if (v.contains("int")) {
        Write("setpref " + key + " int " + std::to_string(v["int"].get<int64_t>()));
      } else if (v.contains("float")) {
        Write("setpref " + key + " float " + Number(v["float"].get<float>()));
      } else if (v.contains("text")) {
        const std::string t = v["text"].get<std::string>();
        Write(FitsSetpref(t) ? "setpref " + key + " text " + t : "setpreftext " + key + " " + OneLineJson(t));
      }
    }
  }
  for (const std::string& line : beforeLaunch_) Write(line);
  beforeLaunch_.clear();
}

void ScriptRecorder::Flush() {
  if (runCount_ == 0) return;
  if (runDt_ != writtenDt_) {
    Write("dt " + Number(runDt_));
    writtenDt_ = runDt_;
  }
  Write("frames " + std::to_string(runCount_));
  runCount_ = 0;
}

void ScriptRecorder::BeginFrame(double dt) {
  inFrame_ = true;
  frameDt_ = dt;
}

void ScriptRecorder::EndFrame() {
  if (!inFrame_) return;
  inFrame_ = false;
  ++frames_;
  if (finished_ || !begun_) return;
  if (runCount_ > 0 && runDt_ != frameDt_) Flush();
  runDt_ = frameDt_;
  ++runCount_;
}

void ScriptRecorder::ScreenSize(int w, int h) {
  if (finished_ || !begun_ || (w == width_ && h == height_)) return;
  width_ = w;
  height_ = h;
  Flush();
  Write("screen " + std::to_string(w) + " " + std::to_string(h));
}

void ScriptRecorder::SetPref(const std::string& key, const std::string& type, const std::string& value) {
  if (!begun_) return;  // the store's values at launch carry it
  if (type == "text" && !FitsSetpref(value)) Command("setpreftext " + key + " " + OneLineJson(value));
  else Command("setpref " + key + " " + type + " " + value);
}

void ScriptRecorder::Press(float x, float y) { Command("down " + Number(x) + " " + Number(y)); }
void ScriptRecorder::Move(float x, float y) { Command("move " + Number(x) + " " + Number(y)); }
void ScriptRecorder::Release() { Command("release"); }

void ScriptRecorder::Command(const std::string& line) {
  if (finished_) return;
  if (!begun_) {
    beforeLaunch_.push_back(line);
    return;
  }
  Flush();
  Write(line);
}

void ScriptRecorder::Finish(bool quit) {
  if (finished_ || !begun_) return;
  Flush();
  // A play that ended with these queries (a replay recorded again) gets them once.
  const std::string tail = "\nstate\nprefs\n";
  if (text_.size() < tail.size() || text_.compare(text_.size() - tail.size(), tail.size(), tail) != 0) {
    Write("state");
    Write("prefs");
  }
  if (quit) Write("quit");
  finished_ = true;
  if (sink_) sink_->flush();
}

std::string ScriptRecorder::PendingText() const {
  if (runCount_ == 0) return "";
  std::string s;
  if (runDt_ != writtenDt_) s += "dt " + Number(runDt_) + "\n";
  return s + "frames " + std::to_string(runCount_) + "\n";
}

std::string ScriptRecorder::Snapshot() const {
  if (finished_) return text_;
  return text_ + PendingText() + "state\nprefs\n";
}
