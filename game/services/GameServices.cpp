/*
 * Holds the pointer through which the game reaches its platform services and makes local ones when
 * Get finds none. Set stores the pointer and the tick choice and installs one frame hook, which
 * reads both afresh each frame, so a later Set needs no second hook.
 */
#include "game/services/GameServices.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {
platform::Services* g_services = nullptr;
bool g_tick = true;
bool g_hooked = false;
std::unique_ptr<platform::Services> g_fallback;

void EnsureHook() {
  if (g_hooked) return;
  g_hooked = true;
  // Early in the frame, so results reach the game's Update of the same frame.
  Engine::AddHook(
      LoopPhase::FrameStart,
      [] {
        if (g_services && g_tick) g_services->Tick(Time::unscaledDeltaTime);
      },
      -100);
}
}  // namespace

platform::Services& GameServices::Get() {
  if (!g_services) {
    // The fallback is built once and reused if the services are unset and asked for again.
    if (!g_fallback) {
      // The process id keeps programs running side by side out of each other's folder.
      auto dir = std::filesystem::temp_directory_path() / ("chaintug-services-" + std::to_string(::getpid()));
      std::error_code ec;
      std::filesystem::create_directories(dir, ec);
      Debug::LogWarning("No platform services were set; using local ones in " + dir.string());
      g_fallback = std::make_unique<platform::Services>(platform::MakeLocalServices(dir, {}));
    }
    Set(g_fallback.get(), true);
  }
  return *g_services;
}

void GameServices::Set(platform::Services* services, bool tickWithEngine) {
  g_services = services;
  g_tick = tickWithEngine;
  EnsureHook();
}

bool GameServices::IsSet() { return g_services != nullptr; }
