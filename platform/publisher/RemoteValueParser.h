#pragma once
#include <optional>
#include <string_view>

namespace platform {

// Strict text-to-value conversion for remote values. A value that does not parse completely
// (trailing junk, out of range, empty, not finite) gives no value, so the caller keeps its own.
// Surrounding blanks are ignored. The decimal separator is always '.'.
class RemoteValueParser {
 public:
  static std::optional<int> ParseInt(std::string_view text);
  static std::optional<float> ParseFloat(std::string_view text);
  // "true"/"false" in any letter case, or "1"/"0".
  static std::optional<bool> ParseBool(std::string_view text);
  static std::string_view Trim(std::string_view text);
};

}  // namespace platform
