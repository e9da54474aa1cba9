#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The publisher's remote configuration service. Values are texts; a key without a value gives
// nothing. Typed getters parse the text and fall back to the caller's default when the key is
// absent or its text does not parse as the type.
class IRemoteConfig {
 public:
  virtual ~IRemoteConfig() = default;

  // The raw text of a key, or no value when the key has none.
  virtual std::optional<std::string> Get(std::string_view key) const = 0;

  bool Has(std::string_view key) const { return Get(key).has_value(); }
  std::string Get(std::string_view key, std::string_view fallback) const;

  // No value when the key is absent or its text is malformed.
  std::optional<int> GetInt(std::string_view key) const;
  std::optional<float> GetFloat(std::string_view key) const;
  std::optional<bool> GetBool(std::string_view key) const;

  int GetInt(std::string_view key, int fallback) const;
  float GetFloat(std::string_view key, float fallback) const;
  bool GetBool(std::string_view key, bool fallback) const;
};

}  // namespace platform
