/*
 * Makes repeated passes over the scene harmless: labels that already have a binding are skipped,
 * so the second pass picks up just what appeared since the first. Inactive objects are searched
 * too, which lets hidden panels be bound before they are shown.
 */
#include "game/scene/SceneTextLocalizer.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/locale/Localization.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "game/economy/UpgradeSystem.h"
#include "game/services/LocalizationTW.h"
#include "game/services/LocalizedText.h"
#include "game/services/TextFontChanger.h"

using namespace engine;

namespace {
// Whether any table has `text` as a key.
bool IsKey(const std::string& text) {
  if (text.empty()) return false;
  for (const std::string& code : Localization::AvailableLocales())
    if (const LocaleTable* t = Localization::Table(code); t && t->Find(text)) return true;
  return false;
}
}  // namespace

void SceneTextLocalizer::Start() {
  BindAll();
  StartCoroutine(Again());
}

Routine SceneTextLocalizer::Again() {
  co_await NextFrame();
  BindAll();
}

int SceneTextLocalizer::BindAll() {
  int bound = 0;
  LocalizationTW* loc = LocalizationTW::Instance.get();
  const bool chinese = LocalizationTW::ChineseApplies();
  UpgradeSystem* upgrades = UpgradeSystem::instance.get();
  for (Text* label : FindObjectsOfType<Text>(true)) {
    // The font is set only as a label joins the list, so later passes leave it alone.
    if (loc && std::find(loc->allRichTextsInGame.begin(), loc->allRichTextsInGame.end(), Ref<Text>(label)) ==
                   loc->allRichTextsInGame.end()) {
      loc->allRichTextsInGame.emplace_back(label);
      if (chinese) label->fontFamily = loc->CH_Font_Rich;
    }
    if (label->GetComponent<LocalizedText>() || !IsKey(label->text)) continue;
    auto* binding = label->gameObject()->AddComponent<LocalizedText>();
    // The key must be taken from the label before Refresh can replace its text.
    binding->key = label->text;
    binding->Refresh(true);
    if (upgrades && upgrades->_earnUpgradeText.get() == label) upgrades->_earnUpgradeTextLocalizer = binding;
    ++bound;
  }
  // The 3D labels (finish banner, tap hints) take their text once; the locale stays for the run.
  for (TextMesh* mesh : FindObjectsOfType<TextMesh>(true)) {
    std::string text;
    // Text that equals its own translation is skipped and not counted. No binding is kept here, so
    // the original key is lost once replaced.
    if (!IsKey(mesh->text) || !Localization::TryGet(mesh->text, text) || text == mesh->text) continue;
    mesh->text = text;
    if (chinese && loc) mesh->fontFamily = loc->CH_Font_Rich;
    ++bound;
  }
  for (TextFontChanger* changer : FindObjectsOfType<TextFontChanger>(true)) changer->FontChanger();
  return bound;
}
