#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

struct TextRun {
  std::u32string text;
  Color color;
  bool bold = false;
  float size = 0.f;  // absolute size from <size=N>, 0 = base
};

// Splits marked-up text into styled runs.
class RichText {
 public:
  static std::vector<TextRun> Parse(const std::string& utf8, Color baseColor, bool baseBold);
  // The text with the markup removed.
  static std::string Strip(const std::string& utf8);
  // "#RRGGBB", "#RGB", "#RRGGBBAA" or a basic colour name.
  static bool ParseColor(const std::string& s, Color& out);
};

}  // namespace engine
