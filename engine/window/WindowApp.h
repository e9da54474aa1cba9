#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl/GLRenderer.h"

namespace engine {

struct WindowOptions {
  int width = 540;  // portrait by default
  int height = 960;
  std::string title = "chaintug";
  // Render without a display (SDL's "offscreen" driver: EGL on Mesa's software rasteriser). Also
  // chosen automatically when neither DISPLAY nor WAYLAND_DISPLAY is set.
  bool offscreen = false;
  bool vsync = true;
  bool resizable = true;
  GLRendererOptions renderer;
};

// The game's window: an SDL2 window with an OpenGL ES 3.0 context, the renderer, and the event
// pump that feeds engine/input.
//
// Loop (the app owns it):
//   WindowApp app;  if (!app.Open(opts)) ...;
//   auto last = clock::now();
//   while (app.PumpEvents()) {             // input for the coming frame; false on quit
//     auto now = clock::now();
//     Engine::Tick(seconds(now - last));   // real frame time; the engine clamps and scales it
//     last = now;
//     app.Render();                        // draws and presents (vsync paces the loop)
//   }
//   app.Close();
//
// Input mapping: left mouse button and the first finger hold the primary pointer, the space bar
// holds it too (at the last pointer position), Escape and the Android back button give
// KeyCode::Escape, F11 toggles full screen. Screen::width()/height() follow the drawable size.
class WindowApp {
 public:
  WindowApp();
  ~WindowApp();
  bool Open(const WindowOptions& o = {});
  // Drains the window's events into Input; returns false once the user closed the window.
  bool PumpEvents();
  void Render();  // draws the frame and presents it
  // Draws the current frame again and writes it as PNG (does not present).
  bool Screenshot(const std::string& path);
  // Draws the current frame and returns it, RGBA rows bottom first.
  bool Capture(std::vector<uint8_t>& rgba, int& width, int& height);
  void Close();

  void SetOverlay(GLRenderer::OverlayFn fn);
  void ToggleFullscreen();
  // Resizes the window as a user dragging its corner would; Screen follows at once.
  void Resize(int width, int height);
  bool isOpen() const { return window_ != nullptr; }
  bool isOffscreen() const { return offscreen_; }
  int width() const { return w_; }
  int height() const { return h_; }
  GLRenderer& renderer() { return *renderer_; }
  const std::string& lastError() const { return error_; }
  std::string driverInfo() const;

 private:
  void UpdateSize();
  void* window_ = nullptr;   // SDL_Window*
  void* context_ = nullptr;  // SDL_GLContext
  std::unique_ptr<GLRenderer> renderer_;
  GLRenderer::OverlayFn overlay_;
  bool offscreen_ = false;
  bool sdlInit_ = false;
  bool quit_ = false;
  int w_ = 0, h_ = 0;
  float lastX_ = 0, lastY_ = 0;
  std::string error_;
};

}  // namespace engine
