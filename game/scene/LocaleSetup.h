#pragma once
#include <string>

namespace engine {
class GameObject;
}
class LocalizationTW;

// The game's languages: the string tables in data/locale (English, Simplified Chinese for "zh",
// Traditional Chinese for "zh-TW"), the locale chosen from the device's language as a phone does,
// and the scene's labels bound to them with the Chinese font where it applies.
class LocaleSetup {
 public:
  // Loads the tables once per run and, unless a locale is selected already, selects the device's.
  static void LoadAndSelect();
  // The table a device language uses: Traditional Chinese ("zh-TW", "zh-HK", "zh-MO", "zh-Hant...")
  // -> "zh-TW", any other Chinese -> "zh", else the best table of that language, else English.
  static std::string LocaleForDevice(const std::string& deviceLanguage);
  // The scene's LocalizationTW (font switching) and the binder that translates its labels.
  static LocalizationTW* Build(engine::GameObject* levelCounterLabel);
};
