#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/ui/CustomPopupData.h"

// The announcement assets authored in data/popups.json, by name. An asset's "action" names one of
// the actions the scene registers (for instance "open_garage"); a feature may still replace the
// callbacks of a loaded asset.
class CustomPopupAssets {
 public:
  // Reads the assets from a JSON text; a malformed entry is skipped with a warning.
  static std::map<std::string, std::shared_ptr<CustomPopupData>> Parse(
      const std::string& json, const std::map<std::string, std::function<void()>>& actions);
  // Reads DATA/popups.json (none when the file is missing or malformed).
  static std::map<std::string, std::shared_ptr<CustomPopupData>> Load(
      const std::map<std::string, std::function<void()>>& actions);
};
