#pragma once

namespace engine {

// The drawable size of the game's window in pixels. The window sets it when it opens and on every
// resize; headless runs keep the default portrait 540 x 960 unless a script or test sets another.
class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static bool fullScreen();
  static void SetSize(int w, int h);
  static void SetDpi(float d);
  static void SetFullScreenFlag(bool on);
  static void Reset();  // back to 540 x 960 at 160 dpi
};

}  // namespace engine
