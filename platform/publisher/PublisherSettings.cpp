/*
 * Builds publisher settings by laying JSON overrides on top of the built-in defaults, and writes
 * them back as JSON. LoadFile deals with the file's state and passes good content to FromJson,
 * which starts from a default object and reads field by field. An absent key is silent, while one
 * of the wrong type warns and keeps its default, so one bad field does not cost the others.
 * FromJson and ToJson spell the key names separately, so a new field must be added to both.
 */
#include "platform/publisher/PublisherSettings.h"

#include <algorithm>

#include "platform/common/JsonFile.h"
#include "platform/publisher/RemoteValueParser.h"

namespace platform {

namespace {

template <typename T>
void Read(const nlohmann::json& object, const char* key, T& field, const WarningSink& warn) {
  auto it = object.find(key);
  if (it == object.end()) return;
  bool ok = false;
  // Any JSON number suits a numeric field, so 2 is accepted for a float; the text "2" and the
  // value true are not. The branch is chosen at compile time from the field's type.
  if constexpr (std::is_same_v<T, std::string>) ok = it->is_string();
  else ok = it->is_number();
  if (!ok) {
    Warn(warn, std::string("publisher settings: \"") + key + "\" has the wrong type, kept default");
    return;
  }
  field = it->template get<T>();
}

void ReadUnits(const nlohmann::json& object, const char* key, AdUnitIds& units, const WarningSink& warn) {
  auto it = object.find(key);
  if (it == object.end()) return;
  if (!it->is_object()) {
    Warn(warn, std::string("publisher settings: \"") + key + "\" is not an object, kept default");
    return;
  }
  // Each unit is overridden on its own: an object holding only "banner" leaves the interstitial
  // and rewarded defaults in place.
  Read(*it, "banner", units.banner, warn);
  Read(*it, "interstitial", units.interstitial, warn);
  Read(*it, "rewarded", units.rewarded, warn);
}

nlohmann::json UnitsJson(const AdUnitIds& units) {
  // A braced list of pairs that each start with a text becomes a JSON object, not an array.
  return {{"banner", units.banner}, {"interstitial", units.interstitial}, {"rewarded", units.rewarded}};
}

}  // namespace

std::optional<std::string> PublisherSettings::AttributionToken(int activeLevel) const {
  // Only an exact level matches. With the default table, level 10 has a token and level 11 has
  // none.
  auto it = attributionTokens.find(activeLevel);
  if (it == attributionTokens.end()) return std::nullopt;
  return it->second;
}

PublisherSettings PublisherSettings::LoadFile(const std::filesystem::path& file, const WarningSink& warn) {
  auto read = JsonFile::Read(file);
  // A missing file is a normal case and gives the defaults without a warning.
  if (read.status == JsonFile::ReadStatus::Missing) return PublisherSettings{};
  if (read.status == JsonFile::ReadStatus::Malformed) {
    Warn(warn, "publisher settings " + file.string() + " are malformed, using defaults: " + read.error);
    return PublisherSettings{};
  }
  return FromJson(read.value, warn);
}

PublisherSettings PublisherSettings::FromJson(const nlohmann::json& object, const WarningSink& warn) {
  PublisherSettings s;
  if (!object.is_object()) {
    Warn(warn, "publisher settings are not a JSON object, using defaults");
    return s;
  }
  Read(object, "adAppKey", s.adAppKey, warn);
  ReadUnits(object, "androidUnits", s.androidUnits, warn);
  ReadUnits(object, "iosUnits", s.iosUnits, warn);
  ReadUnits(object, "chinaUnits", s.chinaUnits, warn);
  if (auto it = object.find("richMediaRewardedUnits"); it != object.end()) {
    // The list is taken whole or not at all: one entry that is not a text keeps the default. An
    // empty list is accepted.
    if (it->is_array() && std::all_of(it->begin(), it->end(), [](const auto& v) { return v.is_string(); })) {
      s.richMediaRewardedUnits = it->get<std::vector<std::string>>();
    } else {
      Warn(warn, "publisher settings: \"richMediaRewardedUnits\" is not a list of texts, kept default");
    }
  }
  if (auto it = object.find("attributionTokens"); it != object.end()) {
    if (!it->is_object()) {
      Warn(warn, "publisher settings: \"attributionTokens\" is not an object, kept default");
    } else {
      // Tokens are gathered aside so that a bad entry found halfway leaves the default table
      // untouched.
      std::map<int, std::string> tokens;
      bool ok = true;
      for (const auto& [level, token] : it->items()) {
        // JSON keys are texts, so the level is parsed from the key: "10" gives 10, while "10a"
        // rejects the whole table.
        auto parsed = RemoteValueParser::ParseInt(level);
        if (!parsed || !token.is_string()) {
          ok = false;
          break;
        }
        tokens[*parsed] = token.get<std::string>();
      }
      // The table is replaced, not merged. A file that gives only level 10 leaves levels 20 to 50
      // without tokens.
      if (ok) s.attributionTokens = std::move(tokens);
      else Warn(warn, "publisher settings: \"attributionTokens\" must map levels to texts, kept default");
    }
  }
  Read(object, "rewardedVideoSeconds", s.rewardedVideoSeconds, warn);
  Read(object, "rewardedSkipSeconds", s.rewardedSkipSeconds, warn);
  Read(object, "interstitialSeconds", s.interstitialSeconds, warn);
  Read(object, "impressionPlatform", s.impressionPlatform, warn);
  Read(object, "impressionNetwork", s.impressionNetwork, warn);
  Read(object, "rewardedInstanceName", s.rewardedInstanceName, warn);
  Read(object, "interstitialInstanceName", s.interstitialInstanceName, warn);
  Read(object, "rewardedRevenue", s.rewardedRevenue, warn);
  Read(object, "interstitialRevenue", s.interstitialRevenue, warn);
  Read(object, "timeUrl", s.timeUrl, warn);
  Read(object, "timeTimeoutSeconds", s.timeTimeoutSeconds, warn);
  return s;
}

nlohmann::json PublisherSettings::ToJson() const {
  nlohmann::json tokens = nlohmann::json::object();
  // JSON object keys must be texts, so level 10 is written as "10", which FromJson parses back to
  // 10.
  for (const auto& [level, token] : attributionTokens) tokens[std::to_string(level)] = token;
  return {{"adAppKey", adAppKey},
          {"androidUnits", UnitsJson(androidUnits)},
          {"iosUnits", UnitsJson(iosUnits)},
          {"chinaUnits", UnitsJson(chinaUnits)},
          {"richMediaRewardedUnits", richMediaRewardedUnits},
          {"attributionTokens", tokens},
          {"rewardedVideoSeconds", rewardedVideoSeconds},
          {"rewardedSkipSeconds", rewardedSkipSeconds},
          {"interstitialSeconds", interstitialSeconds},
          {"impressionPlatform", impressionPlatform},
          {"impressionNetwork", impressionNetwork},
          {"rewardedInstanceName", rewardedInstanceName},
          {"interstitialInstanceName", interstitialInstanceName},
          {"rewardedRevenue", rewardedRevenue},
          {"interstitialRevenue", interstitialRevenue},
          {"timeUrl", timeUrl},
          {"timeTimeoutSeconds", timeTimeoutSeconds}};
}

}  // namespace platform
