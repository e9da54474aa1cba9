#pragma once
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine log. `enabled` gates the console output (the game switches it off when it wakes);
// listeners receive every message regardless, so tests and the console can still capture warnings.
class Debug {
 public:
  static void Log(const std::string& msg);
  static void LogWarning(const std::string& msg);
  static void LogError(const std::string& msg);
  static void Write(LogLevel level, const std::string& msg);

  static void SetEnabled(bool on);
  static bool IsEnabled();
  // The least level that reaches the console while enabled (Info unless set); listeners still
  // receive everything.
  static void SetConsoleLevel(LogLevel least);

  using Listener = std::function<void(LogLevel, const std::string&)>;
  static int AddListener(Listener l);
  static void RemoveListener(int id);
};

}  // namespace engine
