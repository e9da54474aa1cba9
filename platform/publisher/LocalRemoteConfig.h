#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/common/WarningSink.h"
#include "platform/publisher/IRemoteConfig.h"

namespace platform {

// Remote configuration read from a local JSON file: an object of key -> value, the value being the
// text the service would return. Strings are taken as they are; numbers and booleans in the file
// become their text ("3", "0.5", "true"); null means the key has no value. A missing file gives an
// empty configuration; a malformed file gives an empty configuration and a warning.
class LocalRemoteConfig : public IRemoteConfig {
 public:
  explicit LocalRemoteConfig(WarningSink warn = {});

  using IRemoteConfig::Get;
  std::optional<std::string> Get(std::string_view key) const override;

  // Replaces the whole content with the file's. Returns false when the file was malformed (the
  // content is then empty). A missing file is not an error.
  bool LoadFile(const std::filesystem::path& file);
  // Same from JSON text already in memory; `origin` names it in warnings.
  bool LoadJson(std::string_view text, std::string_view origin = "remote config");
  bool LoadObject(const nlohmann::json& object, std::string_view origin = "remote config");

  void Set(std::string key, std::string value);
  void Erase(std::string_view key);
  void Clear();
  std::vector<std::string> Keys() const;
  std::size_t Size() const { return values_.size(); }

 private:
  WarningSink warn_;
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace platform
