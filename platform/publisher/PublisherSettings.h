#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/common/WarningSink.h"

namespace platform {

// Ad unit identifiers of one platform build.
struct AdUnitIds {
  std::string banner;
  std::string interstitial;
  std::string rewarded;
};

// Every key, identifier and address of the publisher services, in one place. The defaults are the
// local build's own; a JSON file may override any of them (see LoadFile for its form).
struct PublisherSettings {
  // Network key passed to the ad service at start (eight hexadecimal digits).
  std::string adAppKey = "4c1e9a7d";
  // Ad units (16 hexadecimal digits) of the Android build, of the iOS (and desktop) build, and
  // the regional set (32 hexadecimal digits) used when the game is a China build.
  AdUnitIds androidUnits{"3f1a9c0e7b2d4a65", "8b4e2d1f6c0a9e37", "5d2c7a9e1b3f8064"};
  AdUnitIds iosUnits{"a7e31c5b9d0f2468", "2e9b6d4a8c1f7035", "c0f5a3e7b9d12486"};
  AdUnitIds chinaUnits{"6e0b3d9f2a7c41e58d1b6f0a3c9e2d74", "b2d8f4a06c1e93b75a0d2f8c4e6b1a39",
                       "e9c3a71f5b0d28e46c7a1f3b9d5e0c82"};
  std::vector<std::string> richMediaRewardedUnits;  // empty

  // Attribution event tokens (six lower-case letters and digits) by the zero-based level counter
  // at which they are sent.
  std::map<int, std::string> attributionTokens{
      {10, "k3x9qa"}, {20, "p7m2vd"}, {30, "t4n8wb"}, {40, "r6h1zc"}, {50, "f2j5ye"}};

  // The local ad simulation.
  float rewardedVideoSeconds = 1.5f;  // a finished rewarded video plays this long
  float rewardedSkipSeconds = 0.5f;   // a skipped one is closed after this long
  float interstitialSeconds = 1.0f;
  std::string impressionPlatform = "local_mediation";
  std::string impressionNetwork = "local";
  std::string rewardedInstanceName = "Rewarded_Video";
  std::string interstitialInstanceName = "Interstitial";
  double rewardedRevenue = 0.01;
  double interstitialRevenue = 0.004;

  // The publisher's time endpoint and the request's time-out.
  std::string timeUrl = "http://127.0.0.1:8080/v2/time";
  float timeTimeoutSeconds = 5.0f;

  std::optional<std::string> AttributionToken(int activeLevel) const;

  // Reads overrides from a JSON object of the fields above by their names, e.g.
  //   {"adAppKey":"...","androidUnits":{"banner":"...","interstitial":"...","rewarded":"..."},
  //    "attributionTokens":{"10":"..."},"rewardedVideoSeconds":1.5,"timeUrl":"http://..."}
  // A missing file gives the defaults; a malformed file or a field of the wrong type keeps the
  // default for it and warns.
  static PublisherSettings LoadFile(const std::filesystem::path& file, const WarningSink& warn = {});
  static PublisherSettings FromJson(const nlohmann::json& object, const WarningSink& warn = {});
  nlohmann::json ToJson() const;
};

}  // namespace platform
