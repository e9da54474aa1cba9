/*
 * Holds the window size, density, full-screen flag and safe insets as plain globals, with setters
 * that replace unusable values.
 */
#include "engine/input/Screen.h"

namespace engine {

namespace {
int g_w = 540, g_h = 960;
float g_dpi = 160.f;
bool g_full = false;
SafeInsets g_safe;
int NonNegative(int v) { return v > 0 ? v : 0; }
}  // namespace

int Screen::width() { return g_w; }
int Screen::height() { return g_h; }
float Screen::dpi() { return g_dpi; }
bool Screen::fullScreen() { return g_full; }
void Screen::SetSize(int w, int h) {
  // Both sides stay at least 1, so dividing by either is defined.
  g_w = w > 0 ? w : 1;
  g_h = h > 0 ? h : 1;
}
// Zero, negative and NaN values all fail the comparison and give 160.
void Screen::SetDpi(float d) { g_dpi = d > 0 ? d : 160.f; }
void Screen::SetFullScreenFlag(bool on) { g_full = on; }
SafeInsets Screen::safeInsets() { return g_safe; }
void Screen::SetSafeInsets(SafeInsets s) {
  g_safe = {NonNegative(s.left), NonNegative(s.bottom), NonNegative(s.right), NonNegative(s.top)};
}
void Screen::Reset() {
  g_safe = {};
  g_w = 540;
  g_h = 960;
  g_dpi = 160.f;
  g_full = false;
}

}  // namespace engine
