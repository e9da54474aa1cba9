#include "engine/core/Debug.h"

#include <cstdio>
#include <map>

namespace engine {

namespace {
bool g_enabled = true;
LogLevel g_consoleLevel = LogLevel::Info;
std::map<int, Debug::Listener>& Listeners() {
  static std::map<int, Debug::Listener> l;
  return l;
}
int g_nextListener = 1;
}  // namespace

void Debug::Log(const std::string& msg) { Write(LogLevel::Info, msg); }
void Debug::LogWarning(const std::string& msg) { Write(LogLevel::Warning, msg); }
void Debug::LogError(const std::string& msg) { Write(LogLevel::Error, msg); }

void Debug::Write(LogLevel level, const std::string& msg) {
  if (g_enabled && static_cast<int>(level) >= static_cast<int>(g_consoleLevel)) {
    const char* tag = level == LogLevel::Info ? "" : (level == LogLevel::Warning ? "warning: " : "error: ");
    std::fprintf(stderr, "%s%s\n", tag, msg.c_str());
  }
  auto copy = Listeners();
  for (auto& [id, l] : copy) l(level, msg);
}

void Debug::SetEnabled(bool on) { g_enabled = on; }
bool Debug::IsEnabled() { return g_enabled; }
void Debug::SetConsoleLevel(LogLevel least) { g_consoleLevel = least; }

int Debug::AddListener(Listener l) {
  int id = g_nextListener++;
  Listeners()[id] = std::move(l);
  return id;
}
void Debug::RemoveListener(int id) { Listeners().erase(id); }

}  // namespace engine
