#pragma once

// Device class checks for screen layout decisions (a data asset). It answers for the screen it
// was given; the app fills it from the device at start-up.
class SystemControlManager {
 public:
  struct ScreenMetrics {
    int width = 0;   // pixels
    int height = 0;  // pixels
    float dpi = 0.f;
  };

  SystemControlManager() = default;
  explicit SystemControlManager(ScreenMetrics s) : screen(s) {}

  ScreenMetrics screen;

  // sqrt((width / dpi)^2 + (height / dpi)^2); 0 when the dpi or the screen size is unknown (0).
  float DeviceDiagonalSizeInInches() const { return DeviceDiagonalSizeInInches(screen); }
  // A large screen (diagonal above 6.5 inches) with an aspect ratio below 2:1.
  bool IsIpad() const { return IsIpad(screen); }
  // False for a 16:9 portrait screen (height / width strictly between 1.7 and 1.8).
  bool AboveIphone8() const { return AboveIphone8(screen); }

  static float DeviceDiagonalSizeInInches(const ScreenMetrics& s);
  static bool IsIpad(const ScreenMetrics& s);
  static bool AboveIphone8(const ScreenMetrics& s);
};
