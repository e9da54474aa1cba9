#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class FontStyle { Regular = 0, Bold = 1 };

// Fonts by name (name -> font file) and the font each locale uses, so that text components can
// switch to a font that has the glyphs of the selected language.
//
// A locale's font is looked up along its fallback chain: the locale ("zh-TW"), its parents ("zh"),
// then the font set for every locale (locale ""). At each step a missing bold font falls back to the
// regular one of the same locale.
class FontRegistry {
 public:
  // Names and files of the fonts RegisterDefaultFonts() sets up.
  static constexpr const char* kLatin = "DejaVuSans";
  static constexpr const char* kLatinBold = "DejaVuSans-Bold";
  static constexpr const char* kChinese = "WenQuanYiMicroHei";
  static constexpr const char* kLatinFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kLatinBoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static constexpr const char* kChineseFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

  static void RegisterFont(const std::string& name, const std::filesystem::path& file);
  static std::optional<std::filesystem::path> FontFile(const std::string& name);
  static std::vector<std::string> FontNames();  // sorted

  // locale "" sets the font of every locale without one of its own.
  static void SetLocaleFont(const std::string& locale, FontStyle style, const std::string& fontName);
  // Name of the font for the locale and style; empty when none is set anywhere on the chain.
  static std::string LocaleFont(const std::string& locale, FontStyle style = FontStyle::Regular);
  // File of that font; empty when there is none or the name is not registered.
  static std::optional<std::filesystem::path> LocaleFontFile(const std::string& locale,
                                                             FontStyle style = FontStyle::Regular);

  // DejaVu Sans (regular, bold) for every locale, WenQuanYi Micro Hei for every "zh" locale.
  static void RegisterDefaultFonts();
  static void Clear();
};

}  // namespace engine
