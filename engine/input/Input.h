#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"

namespace engine {

// The primary pointer (mouse button 0, the first touch, or the space bar held as a touch) and a few
// keys, sampled once per frame.
//
// Frame model:
//  - Devices (the window) and scripts only queue events (Simulate*, Feed*). Nothing changes at once.
//  - At FrameStart (engine hook, order -1000) the queue is applied in order: the held state, the
//    position and the edge flags "pressed this frame" / "released this frame" are updated. A press
//    and a release queued for the same frame both show as edges in that frame (held is then false).
//  - At EndOfFrame (engine hook, order 1000) the edge flags are cleared.
//  So a press queued between two Engine::Tick calls is seen as GetMouseButtonDown(0) by every
//  script during exactly the next frame.
//
// Coordinates: pixels of the drawable, origin at the BOTTOM-LEFT corner, x to the right, y up (the
// window converts from its top-left event coordinates). Screen::width()/height() give the extent.
//
// Several sources may hold the pointer at once (mouse, touch, space bar, script); it is held while any
// of them holds it, pressed when the first one goes down and released when the last one lets go.
class Input {
 public:
  enum Source : uint8_t { Mouse = 1, Touch = 2, Keyboard = 4, Script = 8 };

  // Button 0 is the primary pointer; other buttons read as never pressed.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();
  // 1 while the primary pointer is held or was released this frame, else 0.
  static int touchCount();

  static bool GetKeyDown(KeyCode k);
  static bool GetKey(KeyCode k);
  static bool GetKeyUp(KeyCode k);
  // Text typed this frame (UTF-8), for input fields.
  static const std::string& inputString();

  // Script drive (source Script). Applied at the next FrameStart.
  static void SimulatePress(float x, float y);
  static void SimulatePress();  // at the current position
  static void SimulateRelease();
  static void SimulateMove(float x, float y);
  static void SimulateKeyDown(KeyCode k);
  static void SimulateKeyUp(KeyCode k);
  static void SimulateText(const std::string& utf8);

  // Device feed (the window). Same queue, with the source that acts.
  static void FeedPointerDown(Source s, float x, float y);
  static void FeedPointerUp(Source s, float x, float y);
  static void FeedPointerUpHere(Source s);
  static void FeedPointerMove(float x, float y);
  static void FeedKey(KeyCode k, bool down);
  static void FeedText(const std::string& utf8);

  // What the primary pointer did, as ApplyQueued applies the queue, whatever the sources: Press when
  // it goes from held by nobody to held, Move when its position changes, Release when the last
  // holder lets go. Replaying these in order through one source gives the same pointer, frame by
  // frame (the play recorder writes them as a script).
  enum class PointerChange : uint8_t { Press, Move, Release };
  static inline Event<PointerChange, Vector2> onPointerChange;

  // Frame steps; the engine hooks call these (tests may too).
  static void ApplyQueued();
  static void ClearEdges();
  // Drops every queued event and all state (Engine::Reset calls this).
  static void ResetAll();
  // Registers the engine hooks; idempotent, done automatically on first use.
  static void Install();
};

}  // namespace engine
