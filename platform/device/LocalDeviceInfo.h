#pragma once
#include <string>

#include "platform/device/IDeviceInfo.h"

namespace platform {

// A device whose values are set by the program (the window sets the screen when it resizes, the
// command line the language) or by tests. Defaults describe a plain desktop in portrait.
class LocalDeviceInfo : public IDeviceInfo {
 public:
  struct Spec {
    int screenWidth = 540;
    int screenHeight = 960;
    float dpi = 160.0f;
    int systemMemoryMB = 8192;
    int processorFrequencyMHz = 2400;
    DevicePlatform platform = DevicePlatform::Desktop;
    std::string platformName = "Linux";
    std::string language = "en";
  };

  LocalDeviceInfo() = default;
  explicit LocalDeviceInfo(Spec spec) : spec_(std::move(spec)) {}

  int ScreenWidth() const override { return spec_.screenWidth; }
  int ScreenHeight() const override { return spec_.screenHeight; }
  float Dpi() const override { return spec_.dpi; }
  int SystemMemoryMB() const override { return spec_.systemMemoryMB; }
  int ProcessorFrequencyMHz() const override { return spec_.processorFrequencyMHz; }
  DevicePlatform Platform() const override { return spec_.platform; }
  std::string PlatformName() const override { return spec_.platformName; }
  std::string Language() const override { return spec_.language; }

  void SetScreen(int width, int height) {
    spec_.screenWidth = width;
    spec_.screenHeight = height;
  }
  void SetDpi(float dpi) { spec_.dpi = dpi; }
  void SetSystemMemoryMB(int mb) { spec_.systemMemoryMB = mb; }
  void SetProcessorFrequencyMHz(int mhz) { spec_.processorFrequencyMHz = mhz; }
  void SetPlatform(DevicePlatform platform, std::string name) {
    spec_.platform = platform;
    spec_.platformName = std::move(name);
  }
  void SetLanguage(std::string code) { spec_.language = std::move(code); }
  const Spec& GetSpec() const { return spec_; }

 private:
  Spec spec_;
};

}  // namespace platform
