#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {

class Graphic;

// Base of the interactive widgets. The UI router (UIInput) delivers pointer calls to the nearest
// Selectable above the top-most raycast target under the pointer.
class Selectable : public Component {
 public:
  bool interactable = true;
  // Tints (multiplied into the target graphic; a disabled control tints its whole subtree).
  Color normalColor = Color::white();
  Color pressedColor{0.8f, 0.8f, 0.8f, 1.f};
  Color disabledColor{0.62f, 0.62f, 0.62f, 0.85f};
  // The renderer draws a pressed control at this scale around its centre (looks only).
  float pressedScale = 0.94f;

  // The graphic the tints apply to; defaults to a Graphic on this object.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* g) { target_ = g; }

  // interactable, enabled, active, and every CanvasGroup above interactable.
  bool IsInteractable() const;
  // Held by the pointer that is still over it.
  bool isPressed() const { return pressed_ && pointerInside_; }
  Color CurrentTint() const;

  // Pointer calls from the router; positions in screen pixels.
  virtual void OnPointerDown(Vector2 p) {
    pressed_ = true;
    pointerInside_ = true;
  }
  virtual void OnPointerUp(Vector2 p) { pressed_ = false; }
  virtual void OnPointerClick() {}
  virtual void OnDrag(Vector2 p) {}
  virtual void OnDeselect() {}
  void SetPointerInside(bool in) { pointerInside_ = in; }

  void OnDisable() override { pressed_ = false; }

 private:
  Graphic* target_ = nullptr;
  bool pressed_ = false;
  bool pointerInside_ = false;
};

}  // namespace engine
