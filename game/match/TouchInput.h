#pragma once
#include "engine/core/Vector2.h"

// The primary pointer as the match reads it: the engine's input (touch, mouse button 0, the space
// bar, or the console's press). SetPointer drives it like a finger; it takes effect at the next frame.
class TouchInput {
 public:
  static bool GetPointer();      // held this frame
  static bool GetPointerDown();  // pressed this frame
  static bool GetPointerUp();    // released this frame
  static engine::Vector2 position();
  static engine::Vector2 screenSize();

  static void SetPointer(bool held, engine::Vector2 position);
  static void SetPointer(bool held);
  static void SetScreenSize(engine::Vector2 size);
  static void Reset();

 private:
  static inline bool scriptHeld_ = false;
};
