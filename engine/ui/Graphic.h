#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {

class RectTransform;

// Base of everything a canvas draws. Needs a RectTransform on the same object.
class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // Hit test in screen pixels against the element's (possibly rotated and scaled) rectangle.
  virtual bool Raycast(Vector2 screenPoint) const;
  // Colour multiplier that a Selectable on this object or a parent applies (pressed, disabled).
  Color EffectiveTint() const;
};

}  // namespace engine
