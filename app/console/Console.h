#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The headless console: runs a script of one command a line against the game and prints the
// answers of queries as JSON lines. What each command does to the game comes from the hooks, so the
// interpreter is the same for the real game and for tests.
struct ConsoleHooks {
  std::function<void()> startGame;              // before the first frame: load the start-up scene
  std::function<void(double dt)> frame;         // run one frame of dt seconds
  std::function<void(float x, float y)> press;  // primary pointer down (screen pixels, origin bottom-left)
  std::function<void()> release;                // primary pointer up
  std::function<void(float x, float y)> move;   // primary pointer moves (held or not)
  std::function<std::pair<float, float>()> screenCenter;
  // Clicks the active, interactable button named `name` as a player would. Returns "" or an error.
  std::function<std::string(const std::string& name)> click;
  std::function<void(const std::string& mode)> ad;  // finished | skipped | failed | unavailable
  // Writes a preference; type is int | float | text. Returns "" or an error.
  std::function<std::string(const std::string& key, const std::string& type, const std::string& value)> setpref;
  std::function<nlohmann::ordered_json()> prefs;
  std::function<nlohmann::ordered_json()> events;
  std::function<nlohmann::ordered_json()> state;
  std::function<nlohmann::ordered_json()> notifications;                   // what the notification service holds
  std::function<nlohmann::ordered_json(const std::string& name)> find;     // null json = not found
  std::function<std::string(const std::string& file)> screenshot;          // "" or why not; only with a window
  std::function<void(int width, int height)> resize;                       // the screen (or window) size in pixels
  std::function<void(int left, int bottom, int right, int top)> safeArea;  // safe insets in pixels
  std::function<void()> quit;                                              // quit hooks
  // Launch conditions a recorded play sets before the first frame; each returns "" or an error.
  std::function<std::string(uint32_t seed)> seed;            // the random generator's seed
  std::function<std::string(int width, int height)> screen;  // the screen size in pixels
  // The whole remote configuration (an object of key -> text), replacing what --remote loaded.
  std::function<std::string(const nlohmann::json& values)> remote;
  std::function<std::string()> clearprefs;  // empty the preference store
};

class Console {
 public:
  Console(ConsoleHooks hooks, double frameDt);
  // Runs the whole script. Returns the exit status: 0 at the end or after `quit`, 2 on an error.
  int Run(std::istream& script, std::ostream& out, std::ostream& err);
  // Runs one line; returns false when the run must stop (`quit` or an error; see lastStatus()).
  bool Execute(const std::string& line, std::ostream& out, std::ostream& err);
  int lastStatus() const { return status_; }

  // The most game time one `wait` or `frames` may run: a day. Longer runs are refused, so a typo
  // cannot keep a test machine busy for hours.
  static constexpr double kMaxRunSeconds = 86400.0;
  bool started() const { return started_; }

 private:
  void EnsureStarted();
  void RunFrames(long n);
  long long MaxFrames() const;  // kMaxRunSeconds in frames of frameDt_
  bool Fail(std::ostream& err, const std::string& msg);
  // The commands a recorded play is written in (see ScriptRecorder); the launch ones (seed,
  // remote, clearprefs) only before the game's first frame.
  static bool IsRecordingCommand(const std::string& cmd);
  bool ExecuteRecording(const std::string& cmd, const std::vector<std::string>& words, const std::string& line,
                        std::ostream& err);

  ConsoleHooks h_;
  double frameDt_;
  bool started_ = false;
  int status_ = 0;
  int lineNo_ = 0;
};
