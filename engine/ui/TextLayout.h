#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/Rect.h"

namespace engine {

class Font;
class Text;

struct LaidGlyph {
  uint32_t codepoint = 0;
  Font* font = nullptr;  // the face that has the glyph (nullptr without fonts)
  bool bold = false;     // bold wanted (the renderer thickens faces without a bold cut)
  float x = 0, y = 0;    // pen position on the baseline, in the rectangle's space
  float size = 0;        // font size in canvas units
  Color color;
};

struct TextLayoutResult {
  std::vector<LaidGlyph> glyphs;
  float fontSize = 0;  // the size used (after best fit)
  Vector2 extent{};    // width of the widest line, height of the block
  int lines = 0;
  bool fits = true;
};

// Places a Text's glyphs inside a rectangle (plain logic; the renderer draws the result).
class TextLayout {
 public:
  static TextLayoutResult Layout(const Text& t, const Rect& rect);
  // Width and height the text needs at a given size without wrapping.
  static Vector2 Measure(const Text& t, float size);
};

}  // namespace engine
