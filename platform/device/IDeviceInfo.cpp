/*
 * Recognises Chinese from the first characters of the language code, ignoring case.
 */
#include "platform/device/IDeviceInfo.h"

#include <cctype>

namespace platform {

bool IDeviceInfo::IsLanguageChinese() const {
  std::string code = Language();
  if (code.size() < 2) return false;
  bool zh = std::tolower(static_cast<unsigned char>(code[0])) == 'z' &&
            std::tolower(static_cast<unsigned char>(code[1])) == 'h';
  // "zh" must be the whole first subtag: "zh_TW" passes, "zhx" does not.
  return zh && (code.size() == 2 || code[2] == '-' || code[2] == '_');
}

}  // namespace platform
