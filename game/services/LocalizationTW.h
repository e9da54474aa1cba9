#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/services/TextMaterial.h"

// Font (and, on the older path, text) switching for Chinese players, on top of the engine's
// localisation tables: the Latin fonts lack the Chinese glyphs.
class LocalizationTW : public engine::Component {
 public:
  static inline engine::Ref<LocalizationTW> Instance;

  bool isChinese = false;                                     // forces the Chinese path
  std::vector<engine::Ref<engine::Text>> allTextsInGame;      // plain labels
  std::vector<std::string> allTextTranslation_CH;             // their Chinese texts, same order
  std::vector<engine::Ref<engine::Text>> allRichTextsInGame;  // rich labels
  std::vector<std::string> allRichTextTranslation_CH;
  std::vector<std::string> winnerSentencesCH;
  std::vector<std::string> loserSentencesCH;
  std::string ENG_Font_Rich = "Default";  // font families of the engine's text
  std::string CH_Font_Rich = "Chinese";
  TextMaterial envNameMat;
  TextMaterial progressionLevelMat;

  void Awake() override;
  void Start() override;

  // The older path: Chinese texts and font when the device language is Chinese (or isChinese).
  void SetLanguage();

  // "zh", "zh-CN", "zh-Hans", "zh-SG", "zh-Hant", "zh-HK", "zh-TW", "zh-MO" (any case, "_" or "-").
  static bool IsChineseLocale(const std::string& code);
  // The engine has selected a locale that counts as Chinese.
  static bool SelectedLocaleIsChinese();
  // isChinese of the instance, or the selected locale counts as Chinese.
  static bool ChineseApplies();

 private:
  engine::Routine ApplyWhenLocaleSelected();
};
