#include "game/services/TextFontChanger.h"

#include "game/services/LocalizationTW.h"

using namespace engine;

void TextFontChanger::FontChanger() {
  Text* label = text.get();
  if (!label) return;
  // Fonts and looks come from the scene's LocalizationTW; without one, the engine's families.
  LocalizationTW* loc = LocalizationTW::Instance.get();
  static const TextMaterial plain;
  if (!LocalizationTW::ChineseApplies()) {
    label->fontFamily = loc ? loc->ENG_Font_Rich : "Default";
    if (loc) (fontType == FontType::ProgressionLevel ? loc->progressionLevelMat : loc->envNameMat).ApplyTo(*label);
    else plain.ApplyTo(*label);
  } else {
    label->fontFamily = loc ? loc->CH_Font_Rich : "Chinese";
  }
}
