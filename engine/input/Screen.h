#pragma once

namespace engine {

// Pixels along each edge of the screen that a notch, a rounded corner or a system bar may cover.
struct SafeInsets {
  int left = 0, bottom = 0, right = 0, top = 0;
  bool operator==(const SafeInsets&) const = default;
};

// The drawable size of the game's window in pixels. The window sets it when it opens and on every
// resize; headless runs keep the default portrait 540 x 960 unless a script or test sets another.
// The safe insets (none by default) mark the edges where nothing tappable or readable should sit;
// they keep their pixel values across a resize.
class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static bool fullScreen();
  static void SetSize(int w, int h);
  static void SetDpi(float d);
  static void SetFullScreenFlag(bool on);
  static SafeInsets safeInsets();
  static void SetSafeInsets(SafeInsets insets);  // negative values count as 0
  static void Reset();                           // back to 540 x 960 at 160 dpi, no insets
};

}  // namespace engine
