/*
 * Normalises locale codes purely as text, without checking that a language or region exists. Key
 * folds case and separators and the other functions build on it, so differing spellings of a code
 * give the same result. Canonical then restores capitals from the length and position of each
 * part.
 */
#include "engine/locale/LocaleCode.h"

#include <cctype>

namespace engine {

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

std::string LocaleCode::Key(const std::string& code) {
  std::string out;
  out.reserve(code.size());
  for (char c : code) out += c == '_' ? '-' : Lower(c);
  return out;
}

std::string LocaleCode::Canonical(const std::string& code) {
  const std::string key = Key(code);
  std::string out;
  out.reserve(key.size());
  size_t start = 0;
  bool first = true;
  // The bound is inclusive so that a trailing separator keeps its empty last part: "zh_" becomes
  // "zh-", not "zh".
  while (start <= key.size()) {
    size_t end = key.find('-', start);
    if (end == std::string::npos) end = key.size();
    std::string part = key.substr(start, end - start);
    if (!first) {
      // Codes such as "419" in "es-419" count as regions too.
      if (part.size() == 2 || (part.size() == 3 && std::isdigit(static_cast<unsigned char>(part[0])))) {
        for (char& c : part) c = Upper(c);  // region
      } else if (part.size() == 4 && !part.empty()) {
        part[0] = Upper(part[0]);  // script
      }
      out += '-';
    }
    out += part;
    first = false;
    start = end + 1;
  }
  return out;
}

std::string LocaleCode::Language(const std::string& code) {
  const std::string key = Key(code);
  return key.substr(0, key.find('-'));
}

std::string LocaleCode::Parent(const std::string& code) {
  const std::string canon = Canonical(code);
  const size_t dash = canon.rfind('-');
  return dash == std::string::npos ? std::string() : canon.substr(0, dash);
}

}  // namespace engine
