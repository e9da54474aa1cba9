/*
 * Builds local services over a unique temporary folder, makes them the game's services, and undoes
 * both on destruction, services first.
 */
#include "game/services/ScopedLocalServices.h"

#include <atomic>
#include <string>
#include <unistd.h>

#include "game/services/GameServices.h"

namespace {
std::filesystem::path FreshDir() {
  static std::atomic<int> counter{0};
  // The process id separates programs running at once; the counter separates objects within one.
  auto dir = std::filesystem::temp_directory_path() /
             ("chaintug-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  return dir;
}
}  // namespace

ScopedLocalServices::ScopedLocalServices(const platform::PublisherSettings& settings)
    : dir_(FreshDir()), services_(platform::MakeLocalServices(dir_, {}, settings)) {
  GameServices::Set(&services_, true);
}

ScopedLocalServices::~ScopedLocalServices() {
  // Services set by someone else in the meantime stay in place.
  if (GameServices::IsSet() && &GameServices::Get() == &services_) GameServices::Set(nullptr);
  services_ = platform::Services{};
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}
