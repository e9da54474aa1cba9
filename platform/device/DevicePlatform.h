#pragma once
#include <string_view>

namespace platform {

// The operating system the game runs on. Desktop covers the local Linux/macOS/Windows build
// (the counterpart of the engine's editor).
enum class DevicePlatform { Android, IPhone, Desktop };

inline std::string_view ToString(DevicePlatform platform) {
  switch (platform) {
    case DevicePlatform::Android:
      return "Android";
    case DevicePlatform::IPhone:
      return "IPhone";
    case DevicePlatform::Desktop:
      return "Desktop";
  }
  return "Desktop";
}

}  // namespace platform
