/*
 * Keeps remote values as text in a sorted map, filled from a file, from JSON text or key by key.
 * LoadFile and LoadJson only obtain the JSON; LoadObject checks it and converts the values. Each
 * load empties the map first, so a failed load leaves no old values behind.
 */
#include "platform/publisher/LocalRemoteConfig.h"

#include "platform/common/JsonFile.h"

namespace platform {

LocalRemoteConfig::LocalRemoteConfig(WarningSink warn) : warn_(std::move(warn)) {}

std::optional<std::string> LocalRemoteConfig::Get(std::string_view key) const {
  // The map's std::less<> comparator lets a string_view be looked up without building a string.
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool LocalRemoteConfig::LoadFile(const std::filesystem::path& file) {
  values_.clear();
  auto read = JsonFile::Read(file);
  switch (read.status) {
    case JsonFile::ReadStatus::Missing:
      return true;
    case JsonFile::ReadStatus::Malformed:
      Warn(warn_, "remote config " + file.string() + " is malformed, using no remote values: " + read.error);
      return false;
    case JsonFile::ReadStatus::Ok:
      break;
  }
  return LoadObject(read.value, file.string());
}

bool LocalRemoteConfig::LoadJson(std::string_view text, std::string_view origin) {
  values_.clear();
  // The false argument turns parse exceptions off, so bad text comes back as a discarded value to
  // test for.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    Warn(warn_, "remote config " + std::string(origin) + " is malformed, using no remote values");
    return false;
  }
  return LoadObject(parsed, origin);
}

bool LocalRemoteConfig::LoadObject(const nlohmann::json& object, std::string_view origin) {
  values_.clear();
  if (!object.is_object()) {
    Warn(warn_,
         "remote config " + std::string(origin) + " is not a JSON object of key -> value, using no remote values");
    return false;
  }
  for (const auto& [key, value] : object.items()) {
    if (value.is_string()) {
      values_[key] = value.get<std::string>();
    } else if (value.is_boolean()) {
      values_[key] = value.get<bool>() ? "true" : "false";
    } else if (value.is_number()) {
      // The number's JSON form is its text, so 3 becomes "3" and 0.5 becomes "0.5".
      values_[key] = value.dump();
    } else if (value.is_null()) {
      // No value for this key.
    } else {
      // Only this key is skipped; the other keys still load and the result stays true.
      Warn(warn_, "remote config key \"" + key + "\" holds a list or object, ignored");
    }
  }
  return true;
}

void LocalRemoteConfig::Set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }

void LocalRemoteConfig::Erase(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void LocalRemoteConfig::Clear() { values_.clear(); }

std::vector<std::string> LocalRemoteConfig::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  // Keys come out in the map's sorted order, not in the order of the file.
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

}  // namespace platform
