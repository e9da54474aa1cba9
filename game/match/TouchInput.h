#pragma once
#include "engine/core/Vector2.h"

// The primary pointer as the match reads it (touch or mouse button 0). Until the engine's input
// module is part of the build, the console, the tests and the window feed it through Set*.
class TouchInput {
 public:
  static bool GetPointer() { return held_; }              // held this frame
  static bool GetPointerDown() { return down_; }          // pressed this frame
  static bool GetPointerUp() { return up_; }              // released this frame
  static engine::Vector2 position() { return position_; }
  static engine::Vector2 screenSize() { return screen_; }

  static void SetPointer(bool held, engine::Vector2 position);
  static void SetPointer(bool held) { SetPointer(held, position_); }
  static void SetScreenSize(engine::Vector2 size) { screen_ = size; }
  // Ends the frame: the press and release flags last one frame.
  static void EndFrame();
  static void Reset();

 private:
  static void EnsureHook();
  static inline bool held_ = false, down_ = false, up_ = false, hooked_ = false;
  static inline engine::Vector2 position_{270.f, 480.f};
  static inline engine::Vector2 screen_{540.f, 960.f};
};
