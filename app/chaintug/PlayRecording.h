#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/console/ScriptRecorder.h"

// The play of this session as a replayable console script (see ScriptRecorder), kept in memory and,
// with --record FILE, written to that file as it goes. It listens to the primary pointer and to
// the log itself; the app tells it about the launch, the frames and the console's commands.
//
// A play report (F9 in the window) is one script file in DATA/reports/: the log of the last
// minutes, the game's state and the store's values at that moment as comments on top, then the play from launch
// (a replay has to start where the seed and the store are known), ending with `state` and `prefs`.
class PlayRecording {
 public:
  PlayRecording();
  ~PlayRecording();
  PlayRecording(const PlayRecording&) = delete;
  PlayRecording& operator=(const PlayRecording&) = delete;

  // Also writes the play to `file` as it goes; false (with `error`) when it cannot be created.
  bool WriteTo(const std::string& file, std::string& error);

  ScriptRecorder& script() { return script_; }
  // Around every frame; the screen size is the one the frame runs with.
  void BeginFrame(double dt, int screenWidth, int screenHeight);
  void EndFrame() { script_.EndFrame(); }
  void Finish(bool quit);

  // Writes a play report into dataDir/reports; returns its path, or empty with `error`. The state
  // and the store (one line of JSON each, as the console's `state` and `prefs` print them) are what
  // the player had at that moment: the replay's last two answers must read the same.
  std::filesystem::path SaveReport(const std::filesystem::path& dataDir, const std::string& stateJson,
                                   const std::string& storeJson, std::string& error);

  // How far back the report's log reaches, in seconds of real time.
  static constexpr double kReportLogSeconds = 300.0;

 private:
  struct LogLine {
    double time;
    std::string text;
  };
  std::ofstream file_;
  ScriptRecorder script_;
  std::deque<LogLine> log_;
  uint64_t pointerSub_ = 0, clickSub_ = 0;
  int logListener_ = -1;
};
