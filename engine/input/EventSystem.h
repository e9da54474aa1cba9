#pragma once

namespace engine {

// Whether the primary pointer is on the user interface. The UI router (engine/ui UIInput) writes
// these at the start of every frame, right after the input events of that frame are applied, so
// every script's Update sees values that match Input for the same frame.
class EventSystem {
 public:
  // The pointer is over a raycast target of an active canvas right now.
  static bool IsPointerOverUI();
  // The current press (or, after a release, the last one) began over a raycast target. Gameplay
  // that reads a hold as gas ignores presses that started on a button.
  static bool PressStartedOverUI();

  static void SetPointerOverUI(bool over);
  static void SetPressStartedOverUI(bool over);
  static void Reset();
};

}  // namespace engine
