#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Vector2.h"

namespace engine {

class Graphic;
class Selectable;

// Routes the primary pointer to the user interface. Runs at FrameStart (engine hook, order -900),
// right after Input applied the frame's events:
//  - finds the top-most raycast target under the pointer (highest canvas sortingOrder, then the
//    element drawn last) and sets EventSystem::IsPointerOverUI;
//  - on a press: remembers the nearest Selectable above that target (the press is swallowed by any
//    raycast target even without one) and sets EventSystem::PressStartedOverUI;
//  - while held: tells the pressed Selectable whether the pointer is still inside it and drags it;
//  - on a release: delivers OnPointerUp, and OnPointerClick when the pointer is still over the same
//    Selectable and it is interactable.
// It also runs the layout pass (grid groups, sliders, anchors after resizes) at LateFrame, order -500.
class UIInput {
 public:
  static void Install();  // idempotent; every Canvas calls it
  static void Process();
  static void LayoutPass();
  // Top-most raycast target at a screen point (or nullptr).
  static Graphic* RaycastTop(Vector2 screenPoint);
  static Selectable* pressed();
  static void Reset();
  // A pointer click on a Selectable, with its object's name, just before it is delivered.
  static inline Event<const std::string&> onPointerClick;
};

}  // namespace engine
