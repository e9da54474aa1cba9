#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// A label. With richText, <color=#RRGGBB>..</color> (also #RGB, #RRGGBBAA and the names red, green,
// blue, yellow, white, black, orange), <b>..</b>, <i>..</i> (shown upright) and <size=N>..</size> are
// markup; anything else shows as written. bestFit shrinks the size (from maxSize down to minSize)
// until the text fits its rectangle. Labels are not raycast targets unless asked.
class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  std::string fontFamily = "Default";
  float fontSize = 40.f;  // canvas units
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool richText = true;
  bool wrap = true;  // wrap at the rectangle's width (words; characters for CJK)
  float lineSpacing = 1.f;
  bool bestFit = false;
  float minSize = 10.f;
  float maxSize = 80.f;

  bool outline = false;
  Color outlineColor{0, 0, 0, 0.85f};
  float outlineWidth = 3.f;  // canvas units
  bool shadow = false;
  Color shadowColor{0, 0, 0, 0.45f};
  Vector2 shadowOffset{0, -4};
};

}  // namespace engine
