#pragma once
#include <string>

#include "platform/device/DevicePlatform.h"

namespace platform {

// What the game asks of the device: screen, memory, processor, platform and language.
class IDeviceInfo {
 public:
  virtual ~IDeviceInfo() = default;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  virtual float Dpi() const = 0;
  virtual int SystemMemoryMB() const = 0;
  virtual int ProcessorFrequencyMHz() const = 0;
  virtual DevicePlatform Platform() const = 0;
  virtual std::string PlatformName() const = 0;
  // Language as a BCP-47 style code: "en", "zh-CN", "zh-TW", "tr", ...
  virtual std::string Language() const = 0;

  // True for every Chinese variant ("zh", "zh-CN", "zh_TW", "zh-Hans", ...).
  bool IsLanguageChinese() const;
};

}  // namespace platform
