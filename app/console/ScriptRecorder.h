#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Writes a play as a console script that `chaintug --headless --script FILE` replays exactly.
//
// The script opens with the launch: the seed, the screen size, the remote configuration (inlined,
// never a path) and the store's values (`clearprefs`, then one `setpref` a key). Then, in the order
// they happened, the pointer's presses, moves and releases (queued with `down`, `move`, `release`,
// so several in one frame stay in one frame), the console's clicks, ads, preference writes and
// queries, with `frames N` between them and a `dt S` line wherever the frame length changes.
// Numbers are written so that they read back to the same bits. `Finish` ends it with `state` and
// `prefs` (and `quit` when the play quit), so a replay shows what the player saw at the end.
//
// The caller tells it what happens: Begin before the first frame, BeginFrame/EndFrame around every
// frame, the pointer changes during a frame, Command between frames.
class ScriptRecorder {
 public:
  struct Launch {
    uint32_t seed = 0;
    int width = 540, height = 960;
    nlohmann::json remote = nlohmann::json::object();  // key -> text
    nlohmann::json prefs = nlohmann::json::object();   // {KEY:{"int":V}|{"float":V}|{"text":V}}
    std::string note;                                  // comment lines at the top (how it was recorded)
  };

  // `sink` (optional) receives every line as it is written, so a crash keeps the play so far.
  explicit ScriptRecorder(std::ostream* sink = nullptr);

  void SetSink(std::ostream* sink) { sink_ = sink; }
  void Begin(const Launch& launch);
  bool begun() const { return begun_; }
  void BeginFrame(double dt);
  void EndFrame();
  void ScreenSize(int width, int height);
  void Press(float x, float y);
  void Move(float x, float y);
  void Release();
  // A preference write between frames, in the form that carries the value unchanged.
  void SetPref(const std::string& key, const std::string& type, const std::string& value);
  // A console command as the replay should run it (one line, no comment).
  void Command(const std::string& line);
  void Comment(const std::string& text);
  // The closing queries (and `quit`); further calls write nothing.
  void Finish(bool quit);

  // The script so far, with the pending frames and the closing queries: what a replay would need now.
  std::string Snapshot() const;
  int64_t frames() const { return frames_; }

  // Exact text forms: a double and a float that read back to the same bits, a JSON value on one
  // line with '#' escaped (the console cuts comments at '#').
  static std::string Number(double v);
  static std::string Number(float v);
  static std::string OneLineJson(const nlohmann::json& v);

 private:
  void Write(const std::string& line);
  void Flush();
  std::string PendingText() const;

  std::ostream* sink_;
  std::string text_;
  std::vector<std::string> beforeLaunch_;  // commands before the first frame (ads, queries)
  bool begun_ = false, finished_ = false, inFrame_ = false;
  double frameDt_ = 0;     // the frame being run
  double runDt_ = 0;       // the frames counted but not yet written...
  int64_t runCount_ = 0;   // ...and how many
  double writtenDt_ = -1;  // the frame length the script has set so far (none yet)
  int width_ = 0, height_ = 0;
  int64_t frames_ = 0;
};
