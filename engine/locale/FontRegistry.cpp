/*
 * Keeps two process-wide tables: font name to file, and locale key to font name with one map per
 * style. A query for a locale's file first walks the locale chain to a name and then looks that
 * name up among the files, so the tables can be filled in either order. A name is not checked
 * against the files when a locale is given its font.
 */
#include "engine/locale/FontRegistry.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

#include "engine/locale/LocaleCode.h"

namespace engine {

namespace {

struct Fonts {
  std::unordered_map<std::string, std::filesystem::path> files;
  // locale key -> font name per style
  std::unordered_map<std::string, std::string> byLocale[2];
};

Fonts& F() {
  static Fonts fonts;
  return fonts;
}

}  // namespace

void FontRegistry::RegisterFont(const std::string& name, const std::filesystem::path& file) { F().files[name] = file; }

std::optional<std::filesystem::path> FontRegistry::FontFile(const std::string& name) {
  auto it = F().files.find(name);
  if (it == F().files.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> FontRegistry::FontNames() {
  std::vector<std::string> out;
  for (const auto& [name, file] : F().files) out.push_back(name);
  std::sort(out.begin(), out.end());
  return out;
}

void FontRegistry::SetLocaleFont(const std::string& locale, FontStyle style, const std::string& fontName) {
  F().byLocale[static_cast<int>(style)][LocaleCode::Key(locale)] = fontName;
}

std::string FontRegistry::LocaleFont(const std::string& locale, FontStyle style) {
  // The closest locale wins over the style: a Chinese regular font beats a Latin bold one.
  for (std::string code = LocaleCode::Canonical(locale);; code = LocaleCode::Parent(code)) {
    const std::string key = LocaleCode::Key(code);
    // Bold (1) tries table 1 and then table 0 under the same key before the code is shortened;
    // Regular (0) tries table 0 alone, so it never ends up with a font set for bold.
    for (int s = static_cast<int>(style); s >= 0; --s) {
      const auto& table = F().byLocale[s];
      auto it = table.find(key);
      if (it != table.end()) return it->second;
    }
    // The empty code is searched before the loop ends, because the font for all locales is stored
    // under that key. Its parent is empty too, so without this break the loop would not finish.
    if (code.empty()) break;
  }
  return {};
}

std::optional<std::filesystem::path> FontRegistry::LocaleFontFile(const std::string& locale, FontStyle style) {
  const std::string name = LocaleFont(locale, style);
  if (name.empty()) return std::nullopt;
  return FontFile(name);
}

void FontRegistry::RegisterDefaultFonts() {
  RegisterFont(kLatin, kLatinFile);
  RegisterFont(kLatinBold, kLatinBoldFile);
  RegisterFont(kChinese, kChineseFile);
  SetLocaleFont("", FontStyle::Regular, kLatin);
  SetLocaleFont("", FontStyle::Bold, kLatinBold);
  SetLocaleFont("zh", FontStyle::Regular, kChinese);
  SetLocaleFont("zh", FontStyle::Bold, kChinese);
}

void FontRegistry::Clear() {
  F().files.clear();
  for (auto& t : F().byLocale) t.clear();
}

}  // namespace engine
