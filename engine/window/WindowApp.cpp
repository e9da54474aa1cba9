/*
 * Owns an SDL2 window, its OpenGL ES context and the renderer, turns SDL events into engine input,
 * and draws frames. Open builds the parts in order (SDL subsystem, window, context, renderer) and
 * Close removes them in reverse; a step that fails after SDL_Init stores its message in error_ and
 * goes through Close. w_ and h_ hold the drawable size in pixels, and pointer conversion, Screen
 * and rendering share it, so a size change has to reach UpdateSize. PumpEvents, Render and Capture
 * give up at once while no window is open.
 */
#include "engine/window/WindowApp.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace engine {

namespace {
SDL_Window* W(void* p) { return static_cast<SDL_Window*>(p); }

// Keys without an entry become None, which PumpEvents drops. Keypad Enter and the main Enter share
// one code, so Input cannot tell them apart.
KeyCode MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_F9:
      return KeyCode::F9;
    case SDLK_F11:
      return KeyCode::F11;
    case SDLK_F12:
      return KeyCode::F12;
    default:
      return KeyCode::None;
  }
}
}  // namespace

WindowApp::WindowApp() = default;
WindowApp::~WindowApp() { Close(); }

std::string WindowApp::driverInfo() const {
  const char* d = SDL_GetCurrentVideoDriver();
  // SDL returns null while no video driver is initialised, and a std::string must not be built
  // from a null pointer.
  return std::string(d ? d : "none") + " | " + (renderer_ ? renderer_->glRenderer() : std::string("no GL"));
}

bool WindowApp::Open(const WindowOptions& o) {
  // Opening again first releases the previous window, context and renderer, whose handles would
  // otherwise be overwritten and leaked.
  Close();
  const char* disp = std::getenv("DISPLAY");
  const char* way = std::getenv("WAYLAND_DISPLAY");
  const char* forced = std::getenv("SDL_VIDEODRIVER");
  // An empty DISPLAY or WAYLAND_DISPLAY counts as unset. Any SDL_VIDEODRIVER value turns the
  // automatic choice off, because the caller has then picked a driver; o.offscreen still wins over
  // it.
  offscreen_ = o.offscreen || (!forced && (!disp || !*disp) && (!way || !*way));
  // The hints must come before SDL_Init, which is where SDL picks its video driver.
  if (offscreen_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
  // The same in the other direction: a mouse click must not come back as a finger and press the
  // pointer twice.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = std::string("SDL_Init: ") + SDL_GetError();
    return false;
  }
  // Tells Close that there is a subsystem to quit; after a failed SDL_Init it stays false.
  sdlInit_ = true;
  // SDL reads these attributes when it creates the window and context, so setting them later would
  // have no effect on either.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!window_) {
    error_ = std::string("SDL_CreateWindow: ") + SDL_GetError();
    Close();
    return false;
  }
  context_ = SDL_GL_CreateContext(W(window_));
  if (!context_) {
    error_ = std::string("SDL_GL_CreateContext (OpenGL ES 3.0): ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(W(window_), context_);
  // The swap interval belongs to the current context, so this has to follow MakeCurrent. Offscreen
  // there is no display to wait for, and the vsync option is ignored.
  if (!offscreen_) SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  renderer_ = std::make_unique<GLRenderer>();
  if (!renderer_->Init(o.renderer)) {
    error_ = "renderer initialisation failed (see the engine log)";
    Close();
    return false;
  }
  // Each Open makes a new renderer, so an overlay set earlier has to be handed over again.
  if (overlay_) renderer_->SetOverlay(overlay_);
  UpdateSize();
  float ddpi = 0;
  if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::SetDpi(ddpi);
  // A quit left over from an earlier window would make the first PumpEvents return false.
  quit_ = false;
  return true;
}

void WindowApp::UpdateSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(W(window_), &w, &h);
  // On high-DPI displays the drawable can be larger than the window's size in points; the window
  // size is the fallback when the drawable reports nothing usable.
  if (w <= 0 || h <= 0) SDL_GetWindowSize(W(window_), &w, &h);
  w_ = w;
  h_ = h;
  Screen::SetSize(w, h);
}

bool WindowApp::PumpEvents() {
  if (!window_) return false;
  int winW = 1, winH = 1;
  SDL_GetWindowSize(W(window_), &winW, &winH);
  // Window coordinates (top-left origin, points) -> drawable pixels with a bottom-left origin.
  auto toPx = [&](float x, float y, float& ox, float& oy) {
    // With a 540x960 window and a 1080x1920 drawable both factors are 2, so a click at (100, 200)
    // becomes x = 200 and y = 1920 - 400 = 1520. The tests on winW and winH prevent a division by
    // zero.
    float sx = static_cast<float>(w_) / static_cast<float>(winW > 0 ? winW : 1);
    float sy = static_cast<float>(h_) / static_cast<float>(winH > 0 ? winH : 1);
    ox = x * sx;
    oy = static_cast<float>(h_) - y * sy;
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    float x, y;
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) UpdateSize();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Engine::SetFocus(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Engine::SetFocus(false);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        toPx(static_cast<float>(e.button.x), static_cast<float>(e.button.y), x, y);
        lastX_ = x, lastY_ = y;
        Input::FeedPointerDown(Input::Mouse, x, y);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        toPx(static_cast<float>(e.button.x), static_cast<float>(e.button.y), x, y);
        lastX_ = x, lastY_ = y;
        Input::FeedPointerUp(Input::Mouse, x, y);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        toPx(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), x, y);
        lastX_ = x, lastY_ = y;
        Input::FeedPointerMove(x, y);
        break;
      case SDL_FINGERDOWN:
        // Finger coordinates are fractions of the window from 0 to 1, so they scale straight to
        // the drawable without toPx. With h_ = 1920, a y of 0.25 from the top becomes 1440 from
        // the bottom.
        x = e.tfinger.x * static_cast<float>(w_);
        y = (1.f - e.tfinger.y) * static_cast<float>(h_);
        lastX_ = x, lastY_ = y;
        Input::FeedPointerDown(Input::Touch, x, y);
        break;
      case SDL_FINGERMOTION:
        x = e.tfinger.x * static_cast<float>(w_);
        y = (1.f - e.tfinger.y) * static_cast<float>(h_);
        lastX_ = x, lastY_ = y;
        Input::FeedPointerMove(x, y);
        break;
      case SDL_FINGERUP:
        x = e.tfinger.x * static_cast<float>(w_);
        y = (1.f - e.tfinger.y) * static_cast<float>(h_);
        Input::FeedPointerUp(Input::Touch, x, y);
        break;
      case SDL_KEYDOWN: {
        // Holding a key makes SDL repeat the event; only the first press may reach Input, or the
        // space bar would press the pointer again and again.
        if (e.key.repeat) break;
        KeyCode k = MapKey(e.key.keysym.sym);
        if (k == KeyCode::F11) ToggleFullscreen();
        // The position is (0, 0), the bottom left corner, until a mouse or finger event has set
        // it.
        if (k == KeyCode::Space) Input::FeedPointerDown(Input::Keyboard, lastX_, lastY_);
        if (k != KeyCode::None) Input::FeedKey(k, true);
        break;
      }
      case SDL_KEYUP: {
        KeyCode k = MapKey(e.key.keysym.sym);
        if (k == KeyCode::Space) Input::FeedPointerUpHere(Input::Keyboard);
        if (k != KeyCode::None) Input::FeedKey(k, false);
        break;
      }
      case SDL_TEXTINPUT:
        Input::FeedText(e.text.text);
        break;
      default:
        break;
    }
  }
  // quit_ stays set until the next Open, so later calls keep answering false.
  return !quit_;
}

void WindowApp::ToggleFullscreen() {
  if (!window_) return;
  // The desktop flag includes the bit of ordinary full screen, so testing for non-zero recognises
  // both kinds.
  bool full = (SDL_GetWindowFlags(W(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(W(window_), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Screen::SetFullScreenFlag(!full);
  UpdateSize();
}

void WindowApp::Resize(int width, int height) {
  if (!window_ || width <= 0 || height <= 0) return;
  SDL_SetWindowSize(W(window_), width, height);
  UpdateSize();
  // Some drivers report the new drawable size only with the next events: fall back to the asked size.
  if (w_ != width || h_ != height) {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(W(window_), &dw, &dh);
    if (dw != width || dh != height) {
      // Holds until a size event in PumpEvents runs UpdateSize and stores the reported size.
      w_ = width;
      h_ = height;
      Screen::SetSize(width, height);
    }
  }
}

void WindowApp::Render() {
  if (!window_) return;
  // An Open that fails closes its window, so an open window also means that renderer_ exists.
  renderer_->Render(w_, h_);
  SDL_GL_SwapWindow(W(window_));
}

bool WindowApp::Capture(std::vector<uint8_t>& rgba, int& w, int& h) {
  if (!window_) return false;
  // Draws afresh because the back buffer's contents are undefined after a swap.
  renderer_->Render(w_, h_);
  w = w_;
  h = h_;
  return renderer_->ReadPixels(w_, h_, rgba);
}

bool WindowApp::Screenshot(const std::string& path) {
  std::vector<uint8_t> px;
  int w, h;
  if (!Capture(px, w, h)) return false;
  bool ok = GLRenderer::WritePng(path, w, h, px);
  if (!ok) Debug::LogWarning("could not write screenshot " + path);
  return ok;
}

void WindowApp::SetOverlay(GLRenderer::OverlayFn fn) {
  // The copy is kept for the next Open; a renderer that already exists gets it right away.
  overlay_ = std::move(fn);
  if (renderer_) renderer_->SetOverlay(overlay_);
}

void WindowApp::Close() {
  // The renderer goes while its context still exists, and the context before its window. Each
  // handle is tested and then cleared, so Close works after a partial Open and may run twice.
  renderer_.reset();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(W(window_));
  window_ = nullptr;
  if (sdlInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  sdlInit_ = false;
}

}  // namespace engine
