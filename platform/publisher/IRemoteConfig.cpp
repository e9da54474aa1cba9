/*
 * Builds the typed getters on the virtual Get: it fetches the text, RemoteValueParser turns it
 * into a value, and the overloads with a fallback replace a missing result.
 */
#include "platform/publisher/IRemoteConfig.h"

#include "platform/publisher/RemoteValueParser.h"

namespace platform {

// The fallback stands in only for an absent key; a key whose text is empty returns that empty
// text.
std::string IRemoteConfig::Get(std::string_view key, std::string_view fallback) const {
  auto value = Get(key);
  return value ? *value : std::string(fallback);
}

std::optional<int> IRemoteConfig::GetInt(std::string_view key) const {
  auto value = Get(key);
  return value ? RemoteValueParser::ParseInt(*value) : std::nullopt;
}

std::optional<float> IRemoteConfig::GetFloat(std::string_view key) const {
  auto value = Get(key);
  return value ? RemoteValueParser::ParseFloat(*value) : std::nullopt;
}

std::optional<bool> IRemoteConfig::GetBool(std::string_view key) const {
  auto value = Get(key);
  return value ? RemoteValueParser::ParseBool(*value) : std::nullopt;
}

// Absent and malformed look the same here; a caller that must tell them apart can ask Has.
int IRemoteConfig::GetInt(std::string_view key, int fallback) const { return GetInt(key).value_or(fallback); }

float IRemoteConfig::GetFloat(std::string_view key, float fallback) const { return GetFloat(key).value_or(fallback); }

bool IRemoteConfig::GetBool(std::string_view key, bool fallback) const { return GetBool(key).value_or(fallback); }

}  // namespace platform
