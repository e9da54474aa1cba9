#pragma once

#include <string>

namespace engine {

// Helpers for locale codes such as "en", "zh-TW", "zh-Hant", "pt_BR".
// Codes compare without regard to case, and "_" counts as "-".
struct LocaleCode {
  // Canonical spelling: language lower case, script title case, region upper case ("zh_tw" -> "zh-TW").
  static std::string Canonical(const std::string& code);
  // Lookup key: lower case with "-" ("zh_TW" -> "zh-tw").
  static std::string Key(const std::string& code);
  // The language part ("zh-TW" -> "zh"); the code itself when it has no subtags.
  static std::string Language(const std::string& code);
  // The code with its last subtag removed ("zh-Hant-TW" -> "zh-Hant", "zh-TW" -> "zh", "zh" -> "").
  static std::string Parent(const std::string& code);
  static bool Same(const std::string& a, const std::string& b) { return Key(a) == Key(b); }
};

}  // namespace engine
