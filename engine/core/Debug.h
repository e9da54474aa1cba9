#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Which kind of message a log line is. `Game` is the ordinary chatter of the engine and the game,
// silenced by SetEnabled(false). `DataSafety` is a message about the player's data (the preference
// store, the remote configuration, the network time): it always reaches standard error and the log
// file, whatever SetEnabled says, because it may be the only trace of lost or ignored data.
enum class LogChannel { Game, DataSafety };

// The engine log. `enabled` gates the output of the game channel (the game switches it off when it
// wakes); the data-safety channel is never gated. Output goes to standard error and, once
// SetLogFile was called, is appended to that file too. Listeners receive every message regardless,
// so tests and the console can still capture warnings.
class Debug {
 public:
  static void Log(const std::string& msg);
  static void LogWarning(const std::string& msg);
  static void LogError(const std::string& msg);
  // A warning on the data-safety channel.
  static void LogDataSafety(const std::string& msg);
  static void Write(LogLevel level, const std::string& msg);
  static void Write(LogLevel level, LogChannel channel, const std::string& msg);

  static void SetEnabled(bool on);
  static bool IsEnabled();
  // The least level that reaches the console while enabled (Info unless set); listeners still
  // receive everything.
  static void SetConsoleLevel(LogLevel least);

  // Appends the log's output to `file` from now on (each line flushed at once, with its local time);
  // an empty path stops it. False (and nothing changes) when the file cannot be opened.
  static bool SetLogFile(const std::filesystem::path& file);
  static std::filesystem::path LogFile();

  using Listener = std::function<void(LogLevel, const std::string&)>;
  using ChannelListener = std::function<void(LogLevel, LogChannel, const std::string&)>;
  static int AddListener(Listener l);
  static int AddListener(ChannelListener l);
  static void RemoveListener(int id);
};

}  // namespace engine
