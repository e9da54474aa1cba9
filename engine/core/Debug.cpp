/*
 * Delivers a log message to standard error, an optional log file and the registered listeners. The
 * short logging calls all end in the three-argument Write, which picks the destinations from the
 * switch, the level and the channel held in this file's static state.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <ctime>
#include <map>

namespace engine {

namespace {
bool g_enabled = true;
LogLevel g_consoleLevel = LogLevel::Info;

// Built on first use, so a listener can be registered during static initialisation.
std::map<int, Debug::ChannelListener>& Listeners() {
  static std::map<int, Debug::ChannelListener> l;
  return l;
}
int g_nextListener = 1;

// Owns the open file and closes it at program exit; path is empty whenever file is null.
struct LogFileSink {
  std::FILE* file = nullptr;
  std::filesystem::path path;
  ~LogFileSink() { Close(); }
  void Close() {
    if (file) std::fclose(file);
    file = nullptr;
    path.clear();
  }
};

LogFileSink& Sink() {
  static LogFileSink sink;
  return sink;
}

const char* Tag(LogLevel level) {
  return level == LogLevel::Info ? "" : (level == LogLevel::Warning ? "warning: " : "error: ");
}
}  // namespace

void Debug::Log(const std::string& msg) { Write(LogLevel::Info, msg); }
void Debug::LogWarning(const std::string& msg) { Write(LogLevel::Warning, msg); }
void Debug::LogError(const std::string& msg) { Write(LogLevel::Error, msg); }
void Debug::LogDataSafety(const std::string& msg) { Write(LogLevel::Warning, LogChannel::DataSafety, msg); }

void Debug::Write(LogLevel level, const std::string& msg) { Write(level, LogChannel::Game, msg); }

void Debug::Write(LogLevel level, LogChannel channel, const std::string& msg) {
  const bool safety = channel == LogChannel::DataSafety;
  if (g_enabled || safety) {
    // Standard error gets the console level and up (data-safety lines always); the log file all.
    if (safety || static_cast<int>(level) >= static_cast<int>(g_consoleLevel))
      std::fprintf(stderr, "%s%s\n", Tag(level), msg.c_str());
    if (std::FILE* f = Sink().file) {
      const std::time_t now = std::time(nullptr);
      std::tm tm{};
      // The _r form fills the caller's tm instead of a buffer shared by the whole process.
      localtime_r(&now, &tm);
      char when[32];
      std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &tm);
      std::fprintf(f, "%s %s%s\n", when, Tag(level), msg.c_str());
      // Without the flush, the last lines would be lost in the buffer if the process crashed.
      std::fflush(f);
    }
  }
  // Iterates over a copy so that a listener may add or remove listeners; one removed during the
  // loop still gets this message.
  auto copy = Listeners();
  for (auto& [id, l] : copy) l(level, channel, msg);
}

void Debug::SetEnabled(bool on) { g_enabled = on; }
bool Debug::IsEnabled() { return g_enabled; }
void Debug::SetConsoleLevel(LogLevel least) { g_consoleLevel = least; }

bool Debug::SetLogFile(const std::filesystem::path& file) {
  LogFileSink& sink = Sink();
  if (file.empty()) {
    sink.Close();
    return true;
  }
  // The new file is opened before the old one is closed, so a failure leaves the current log
  // running.
  std::FILE* f = std::fopen(file.c_str(), "a");
  if (!f) return false;
  sink.Close();
  sink.file = f;
  sink.path = file;
  return true;
}

std::filesystem::path Debug::LogFile() { return Sink().path; }

int Debug::AddListener(Listener l) {
  // Wrapped to drop the channel, so both kinds share one map and one id sequence, and
  // RemoveListener serves both.
  return AddListener(
      ChannelListener([l = std::move(l)](LogLevel level, LogChannel, const std::string& m) { l(level, m); }));
}

int Debug::AddListener(ChannelListener l) {
  // Ids rise from 1 and the map is ordered by id, so listeners are called in the order they were
  // added.
  int id = g_nextListener++;
  Listeners()[id] = std::move(l);
  return id;
}
void Debug::RemoveListener(int id) { Listeners().erase(id); }

}  // namespace engine
