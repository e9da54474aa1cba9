#pragma once
#include <string>

namespace platform {

// One ad impression as the ad mediation service reports it.
struct ImpressionData {
  std::string adPlatform;    // the mediation platform's name
  std::string adNetwork;     // the ad network that served the ad ("ad_source")
  std::string instanceName;  // the placement instance name ("ad_unit_name")
  std::string adUnit;        // the ad unit kind ("ad_format"): "rewarded_video", "interstitial", "banner"
  double revenue = 0.0;      // in US dollars
};

}  // namespace platform
