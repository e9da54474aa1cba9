#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// Font switching for one rich label (see LocalizationTW).
class TextFontChanger : public engine::Component {
 public:
  enum class FontType { EnvName, ProgressionLevel };

  engine::Ref<engine::Text> text;
  FontType fontType = FontType::EnvName;

  // Latin font and the label's shared look unless the Chinese path applies; then the Chinese font.
  void FontChanger();
};
