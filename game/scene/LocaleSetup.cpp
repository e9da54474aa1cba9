/*
 * Chooses the string table for the device's language and sets up the scene object that switches
 * fonts and translates labels. LoadAndSelect works on Localization's shared state and sends the
 * device language through LocaleForDevice. Build adds components and loads no tables itself.
 */
#include "game/scene/LocaleSetup.h"

#include "engine/core/GameObject.h"
#include "engine/locale/LocaleCode.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Text.h"
#include "game/core/RemoteConfigManager.h"
#include "game/scene/SceneTextLocalizer.h"
#include "game/services/GameServices.h"
#include "game/services/LocalizationTW.h"
#include "game/services/TextFontChanger.h"

using namespace engine;

// The comparisons need Key's result in lower case with hyphens. "zh-hant-hk" passes the prefix
// test and gives "zh-TW", while "zh-cn" falls through to "zh".
std::string LocaleSetup::LocaleForDevice(const std::string& deviceLanguage) {
  const std::string key = LocaleCode::Key(deviceLanguage);
  if (LocaleCode::Language(key) == "zh") {
    const bool traditional = key.rfind("zh-hant", 0) == 0 || key == "zh-tw" || key == "zh-hk" || key == "zh-mo";
    return traditional ? "zh-TW" : "zh";
  }
  return deviceLanguage.empty() ? Localization::DefaultLocale() : Localization::ResolveLocale(deviceLanguage);
}

// Tables come before the selection, and are loaded when none are available yet. A locale selected
// earlier is kept.
void LocaleSetup::LoadAndSelect() {
  if (Localization::AvailableLocales().empty()) Localization::LoadDirectory(RemoteConfigManager::DataDir() / "locale");
  if (Localization::IsLocaleSelected()) return;
  std::string device = Localization::DeviceLanguage();
  // The device service is a second source; if it has no answer either, the empty string leads to
  // the default locale.
  if (device.empty() && GameServices::IsSet())
    if (auto* info = GameServices::Get().device.get()) device = info->Language();
  Localization::SelectLocale(LocaleForDevice(device));
}

LocalizationTW* LocaleSetup::Build(GameObject* levelCounterLabel) {
  GameObject* go = GameObject::Create("LocalizationTW");
  auto* loc = go->AddComponent<LocalizationTW>();
  loc->ENG_Font_Rich = "Default";
  loc->CH_Font_Rich = "Chinese";
  // The level label's own look (an outline), kept on the Latin path.
  loc->progressionLevelMat.outline = true;
  go->AddComponent<SceneTextLocalizer>();
  if (levelCounterLabel)
    if (Text* label = levelCounterLabel->GetComponent<Text>()) {
      auto* changer = levelCounterLabel->AddComponent<TextFontChanger>();
      changer->text = label;
      changer->fontType = TextFontChanger::FontType::ProgressionLevel;
    }
  return loc;
}
