#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/locale/FontRegistry.h"
#include "engine/locale/LocaleTable.h"

namespace engine {

// The localisation string tables, the selected locale and the device language.
//
// Table files are JSON, either one locale
//   {"locale":"zh-TW", "name":"繁體中文", "fonts":{"regular":"WenQuanYiMicroHei"},
//    "entries":{"label":"text", ...}}
// or several: {"locales":[{...}, {...}]}. "name" and "fonts" are optional; "fonts" maps "regular" /
// "bold" to a font name of FontRegistry. Loading more entries for a locale adds to its table.
//
// Lookup of a label in locale L: L's table, then its parents' ("zh-Hant-TW" -> "zh-Hant" -> "zh"),
// then the default locale's, then the label itself. While no locale is selected, lookups use the
// default locale. Locale codes compare without regard to case and "_" counts as "-".
// Main thread only.
class Localization {
 public:
  using LogHandler = std::function<void(const std::string&)>;
  // Receives the newly selected locale code, empty when the selection was cleared.
  using LocaleChangedHandler = std::function<void(const std::string&)>;

  // ---- tables
  // Each returns false (and logs why) for a file or text it could not use; a bad entry is skipped
  // with a warning and the rest is kept.
  static bool LoadFile(const std::filesystem::path& file);
  static bool LoadJson(const std::string& json, const std::string& origin = "<text>");
  // Every *.json in the folder, in name order. Returns how many files loaded.
  static int LoadDirectory(const std::filesystem::path& dir);
  static void SetEntry(const std::string& locale, const std::string& label, const std::string& text);
  static const LocaleTable* Table(const std::string& locale);  // nullptr when absent
  static std::vector<std::string> AvailableLocales();          // codes of every table, sorted
  static bool HasLocale(const std::string& locale);

  static void SetDefaultLocale(const std::string& locale);  // "en" unless set
  static std::string DefaultLocale();

  // ---- lookup
  static std::string Get(const std::string& label);  // in the selected (or default) locale
  static std::string GetIn(const std::string& locale, const std::string& label);
  // Like Get, but tells whether any table had the label (out untouched when not).
  static bool TryGet(const std::string& label, std::string& out);

  // ---- selection
  static std::optional<std::string> SelectedLocale();  // nullopt until a locale is selected
  static bool IsLocaleSelected();
  // Selects a locale (it need not have a table: lookups fall back). Listeners hear of a change only.
  static void SelectLocale(const std::string& locale);
  static void ClearSelectedLocale();
  // The best table for a wanted code: the code itself, a parent, another region of the same
  // language, else the default locale.
  static std::string ResolveLocale(const std::string& wanted);
  // Selects ResolveLocale(device language), or the default locale when the device has none.
  static void SelectDeviceLocale();

  // The device's language as the platform reports it ("zh-TW"); empty until set.
  static void SetDeviceLanguage(const std::string& locale);
  static std::string DeviceLanguage();

  // ---- change notification
  static int AddLocaleChangedListener(LocaleChangedHandler handler);  // returns an id
  static void RemoveLocaleChangedListener(int id);
  // Grows with every change of tables or selection; a text component can compare it to refresh.
  static std::uint64_t Revision();

  // ---- fonts of the selected (or default) locale, see FontRegistry
  static std::string CurrentFont(FontStyle style = FontStyle::Regular);
  static std::optional<std::filesystem::path> CurrentFontFile(FontStyle style = FontStyle::Regular);

  static void SetLogHandler(LogHandler handler);  // empty = standard error
  // Forgets tables, selection, device language, default locale and listeners (fonts stay).
  static void Reset();
};

}  // namespace engine
