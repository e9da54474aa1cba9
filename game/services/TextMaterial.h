#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Text.h"

// A shared look of rich labels (outline and drop shadow), the counterpart of a font material:
// labels that share it look alike, and assigning it sets the label's effect fields.
struct TextMaterial {
  bool outline = false;
  engine::Color outlineColor{0, 0, 0, 0.85f};
  float outlineWidth = 3.f;
  bool shadow = false;
  engine::Color shadowColor{0, 0, 0, 0.45f};
  engine::Vector2 shadowOffset{0, -4};

  void ApplyTo(engine::Text& t) const {
    t.outline = outline;
    t.outlineColor = outlineColor;
    t.outlineWidth = outlineWidth;
    t.shadow = shadow;
    t.shadowColor = shadowColor;
    t.shadowOffset = shadowOffset;
  }
};
