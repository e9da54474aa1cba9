#pragma once
#include <filesystem>

#include "platform/services/Services.h"

// Local platform services in a fresh temporary data folder, set as the game's services for the
// lifetime of this object (tests and tools). The folder is removed afterwards.
class ScopedLocalServices {
 public:
  explicit ScopedLocalServices(const platform::PublisherSettings& settings = {});
  ~ScopedLocalServices();
  ScopedLocalServices(const ScopedLocalServices&) = delete;
  ScopedLocalServices& operator=(const ScopedLocalServices&) = delete;

  platform::Services& services() { return services_; }
  platform::Services* operator->() { return &services_; }
  const std::filesystem::path& dataDir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  platform::Services services_;
};
