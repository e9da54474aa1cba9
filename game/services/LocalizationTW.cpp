/*
 * Switches labels to Chinese along two separate paths. Start launches a coroutine that waits for
 * the engine's locale and then changes the font of the rich labels, leaving their texts alone.
 * SetLanguage works at once from the device language and replaces texts, sentences and fonts.
 * Texts and labels are matched by position, so the order of each pair of lists matters.
 */
#include "game/services/LocalizationTW.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/locale/LocaleCode.h"
#include "engine/locale/Localization.h"
#include "game/services/GameServices.h"
#include "game/services/ServiceLinks.h"

using namespace engine;

namespace {
// Copies `from` into `to` position by position, as far as both lists go.
template <class Dst, class Assign>
void CopyByPosition(const std::vector<std::string>& from, Dst& to, const char* what, Assign assign) {
  if (from.size() != to.size())
    Debug::LogWarning(std::string("LocalizationTW: ") + what + " has " + std::to_string(to.size()) + " entries but " +
                      std::to_string(from.size()) + " Chinese texts; copying " +
                      std::to_string(std::min(from.size(), to.size())));
  // A length mismatch is not fatal: with 3 texts for 5 labels the first three change and the last
  // two keep what they had.
  size_t n = std::min(from.size(), to.size());
  for (size_t i = 0; i < n; ++i) assign(to[i], from[i]);
}

bool DeviceLanguageIsChinese() {
  std::string lang = Localization::DeviceLanguage();
  // IsSet is asked first because Get would otherwise create the fallback services just to answer
  // this question.
  if (lang.empty() && GameServices::IsSet()) {
    if (auto* device = GameServices::Get().device.get()) lang = device->Language();
  }
  // Compares the language part alone, and an unknown language counts as not Chinese.
  return !lang.empty() && LocaleCode::Key(LocaleCode::Language(lang)) == "zh";
}
}  // namespace

bool LocalizationTW::IsChineseLocale(const std::string& code) {
  static const char* const kChinese[] = {"zh", "zh-CN", "zh-Hans", "zh-SG", "zh-Hant", "zh-HK", "zh-TW", "zh-MO"};
  return std::any_of(std::begin(kChinese), std::end(kChinese),
                     [&](const char* c) { return LocaleCode::Same(code, c); });
}

bool LocalizationTW::SelectedLocaleIsChinese() {
  auto selected = Localization::SelectedLocale();
  return selected && IsChineseLocale(*selected);
}

bool LocalizationTW::ChineseApplies() { return (Instance && Instance->isChinese) || SelectedLocaleIsChinese(); }

void LocalizationTW::Awake() { Instance = this; }

void LocalizationTW::Start() { StartCoroutine(ApplyWhenLocaleSelected()); }

Routine LocalizationTW::ApplyWhenLocaleSelected() {
  while (!Localization::IsLocaleSelected()) co_await NextFrame();
  // Tested after the wait, since no locale can be judged before one is selected. For other
  // languages the fonts stay as they are.
  if (isChinese || SelectedLocaleIsChinese()) {
    for (auto& label : allRichTextsInGame)
      if (label) label->fontFamily = CH_Font_Rich;
  }
}

void LocalizationTW::SetLanguage() {
  std::string font = ENG_Font_Rich;
  if (DeviceLanguageIsChinese() || isChinese) {
    auto copyText = [](std::string& dst, const std::string& src) { dst = src; };
    // The getter may be unset or return null, and both skip the copy. Otherwise the linked list
    // itself is overwritten in place.
    if (auto* winners = ServiceLinks::winnerSentences ? ServiceLinks::winnerSentences() : nullptr)
      CopyByPosition(winnerSentencesCH, *winners, "winnerSentences", copyText);
    if (auto* losers = ServiceLinks::loserSentences ? ServiceLinks::loserSentences() : nullptr)
      CopyByPosition(loserSentencesCH, *losers, "loserSentences", copyText);
    auto setLabel = [](Ref<Text>& label, const std::string& src) {
      if (label) label->text = src;
    };
    CopyByPosition(allTextTranslation_CH, allTextsInGame, "allTextsInGame", setLabel);
    CopyByPosition(allRichTextTranslation_CH, allRichTextsInGame, "allRichTextsInGame", setLabel);
    font = CH_Font_Rich;
  }
  // Runs for either outcome, so a device that is not Chinese gets ENG_Font_Rich set explicitly.
  for (auto& label : allRichTextsInGame)
    if (label) label->fontFamily = font;
}
