/*
 * Collects a session while it runs: pointer changes and clicks go to the script recorder, log
 * lines to a rolling buffer stamped with real time. The app puts BeginFrame and EndFrame around
 * each engine tick. SaveReport joins the buffer, the caller's state and store texts and the
 * script's snapshot in one new file, and the recording goes on.
 */
#include "app/chaintug/PlayRecording.h"

#include <ctime>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/UIInput.h"

using namespace engine;

PlayRecording::PlayRecording() {
  pointerSub_ = Input::onPointerChange.Add([this](Input::PointerChange c, Vector2 p) {
    switch (c) {
      case Input::PointerChange::Press:
        script_.Press(p.x, p.y);
        break;
      case Input::PointerChange::Move:
        script_.Move(p.x, p.y);
        break;
      case Input::PointerChange::Release:
        script_.Release();
        break;
    }
  });
  // The pointer events above replay a click on a button; the note says what was clicked.
  clickSub_ = UIInput::onPointerClick.Add(
      [this](const std::string& name) { script_.Comment("click " + name + " (by the pointer)"); });
  // Old lines are dropped only when a new one arrives: a line logged at 400 s removes those from
  // before 100 s, and the count is held to 5000.
  logListener_ = Debug::AddListener([this](LogLevel level, const std::string& msg) {
    const double now = Time::realtimeSinceStartup;
    const char* tag = level == LogLevel::Error ? "error" : (level == LogLevel::Warning ? "warning" : "info");
    log_.push_back({now, "[" + ScriptRecorder::Number(now) + " s] " + tag + ": " + msg});
    while (!log_.empty() && (log_.front().time < now - kReportLogSeconds || log_.size() > 5000)) log_.pop_front();
  });
}

// The callbacks capture `this`, so they must be gone before the members are. The sink points at
// file_ and is detached for the same reason.
PlayRecording::~PlayRecording() {
  Input::onPointerChange.Remove(pointerSub_);
  UIInput::onPointerClick.Remove(clickSub_);
  Debug::RemoveListener(logListener_);
  script_.SetSink(nullptr);
}

bool PlayRecording::WriteTo(const std::string& file, std::string& error) {
  // An existing file of this name loses its contents.
  file_.open(file, std::ios::out | std::ios::trunc);
  if (!file_) {
    error = "cannot write the recording " + file;
    return false;
  }
  script_.SetSink(&file_);
  return true;
}

void PlayRecording::BeginFrame(double dt, int w, int h) {
  script_.ScreenSize(w, h);
  script_.BeginFrame(dt);
}

void PlayRecording::Finish(bool quit) {
  // App can call this twice in one run, with true on quitting and then with false from Shutdown.
  script_.Finish(quit);
  if (file_.is_open()) file_.flush();
}

std::filesystem::path PlayRecording::SaveReport(const std::filesystem::path& dataDir, const std::string& stateJson,
                                                const std::string& storeJson, std::string& error) {
  namespace fs = std::filesystem;
  const fs::path dir = dataDir / "reports";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    error = "cannot create " + dir.string() + ": " + ec.message();
    return {};
  }
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  fs::path file = dir / ("report-" + std::string(stamp) + ".script");
  // The stamp counts whole seconds, so a second report within the same second gets the suffix -2,
  // the next one -3.
  for (int n = 2; fs::exists(file, ec); ++n)
    file = dir / ("report-" + std::string(stamp) + "-" + std::to_string(n) + ".script");

  std::ofstream out(file, std::ios::out | std::ios::trunc);
  if (!out) {
    error = "cannot write " + file.string();
    return {};
  }
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &utc);
  out << "# chaintug play report, saved " << when << " after " << script_.frames() << " frames ("
      << ScriptRecorder::Number(Time::realtimeSinceStartup) << " s)\n"
      << "# replay: chaintug --headless --data EMPTY_FOLDER --script THIS_FILE\n#\n"
      << "# the log of the last " << static_cast<int>(kReportLogSeconds / 60) << " minutes:\n";
  for (const LogLine& l : log_) {
    std::string text = l.text;
    // A line break inside a message would end the comment, and a replay would run the remainder as
    // a command.
    for (char& c : text)
      if (c == '\n' || c == '\r') c = ' ';
    out << "#   " << text << "\n";
  }
  out << "#\n# what the player had when the report was saved (the replay ends with the same two lines):\n#   "
      << stateJson << "\n#   " << storeJson << "\n#\n"
      << script_.Snapshot();
  // Closing flushes the buffered text, so a write that fails only here, as on a full disk, is
  // still caught by the test below.
  out.close();
  if (!out) {
    error = "cannot write " + file.string();
    return {};
  }
  return file;
}
