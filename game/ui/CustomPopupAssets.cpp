/*
 * Turns the popup JSON into CustomPopupData assets keyed by name. Load reads the file and passes
 * its text to Parse, which builds one asset per entry with the small readers below. Those readers
 * take the value already in the asset as the default, so an entry needs to list only what differs.
 * Problems are logged, and a bad entry does not stop the others.
 */
#include "game/ui/CustomPopupAssets.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "game/core/RemoteConfigManager.h"

using namespace engine;
using nlohmann::json;

namespace {
Vector2 V2(const json& j, const char* key, Vector2 def) {
  // A missing key, a non-array or a short array gives the default, and extra items are ignored. An
  // item that is not a number, as in ["a", 1], makes get throw, and Parse then skips the whole
  // entry.
  if (!j.contains(key) || !j[key].is_array() || j[key].size() < 2) return def;
  return {j[key][0].get<float>(), j[key][1].get<float>()};
}
Color Col(const json& j, const char* key, Color def) {
  // Alpha is required: three components give the default colour.
  if (!j.contains(key) || !j[key].is_array() || j[key].size() < 4) return def;
  return Color(j[key][0].get<float>(), j[key][1].get<float>(), j[key][2].get<float>(), j[key][3].get<float>());
}
void ReadElement(const json& j, CustomPopupData::Element& e) {
  e.anchoredPosition = V2(j, "position", e.anchoredPosition);
  e.size = V2(j, "size", e.size);
  e.color = Col(j, "color", e.color);
  // Rotation is one number, a turn about z. Scale is one number for all three axes: 1.5 gives
  // {1.5, 1.5, 1.5}.
  if (j.contains("rotation") && j["rotation"].is_number())
    e.rotation = Quaternion::Euler(0.f, 0.f, j["rotation"].get<float>());
  if (j.contains("scale") && j["scale"].is_number()) e.scale = Vector3::one() * j["scale"].get<float>();
}
void ReadText(const json& j, CustomPopupData::TextElement& e) {
  ReadElement(j, e);
  e.outlineColor = Col(j, "outlineColor", e.outlineColor);
  e.outlineDistance = V2(j, "outlineDistance", e.outlineDistance);
  e.shadowColor = Col(j, "shadowColor", e.shadowColor);
  e.shadowDistance = V2(j, "shadowDistance", e.shadowDistance);
  // A fractional size is cut to a whole number: 47.9 becomes 47.
  if (j.contains("fontSize") && j["fontSize"].is_number()) e.fontSize = j["fontSize"].get<int>();
}
void ReadMask(const json& j, CustomPopupData::MaskElement& e) {
  e.anchoredPosition = V2(j, "position", e.anchoredPosition);
  e.size = V2(j, "size", e.size);
  // Here scale is a pair, such as [1, 2]; a single number, as elements use, leaves the default.
  e.scale = V2(j, "scale", e.scale);
}
// A missing or non-string value becomes empty, which the popup treats as no sprite change or no
// event to send.
std::string Str(const json& j, const char* key) {
  return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}
}  // namespace

std::map<std::string, std::shared_ptr<CustomPopupData>> CustomPopupAssets::Parse(
    const std::string& text, const std::map<std::string, std::function<void()>>& actions) {
  std::map<std::string, std::shared_ptr<CustomPopupData>> out;
  // With exceptions off, a syntax error gives a discarded value. That is not an object either, so
  // the check below covers both cases.
  const json root = json::parse(text, nullptr, false);
  if (!root.is_object()) {
    Debug::LogWarning("popups.json is not an object of popups; no announcements");
    return out;
  }
  for (const auto& [name, j] : root.items()) {
    if (!j.is_object()) {
      Debug::LogWarning("popups.json: \"" + name + "\" is not an object; skipped");
      continue;
    }
    // The try block is inside the loop so that a type error costs one entry, not the whole set.
    try {
      auto d = std::make_shared<CustomPopupData>();
      d->popupSeenEvent = Str(j, "popupSeenEvent");
      d->popupClickedEvent = Str(j, "popupClickedEvent");
      d->popupClosedEvent = Str(j, "popupClosedEvent");
      d->contentBackgroundSprite = Str(j, "contentBackgroundSprite");
      d->contentSprite = Str(j, "contentSprite");
      d->executeButtonSprite = Str(j, "executeButtonSprite");
      d->executeButtonText = Str(j, "executeButtonText");
      d->titleText = Str(j, "titleText");
      d->subtitleText = Str(j, "subtitleText");
      d->descriptionText = Str(j, "descriptionText");
      // part returns a reference, so this empty object must outlive the calls below. Reading from
      // it leaves the defaults in place.
      const json none = json::object();
      auto part = [&](const char* key) -> const json& { return j.contains(key) && j[key].is_object() ? j[key] : none; };
      ReadElement(part("contentBackground"), d->contentBackground);
      ReadElement(part("content"), d->content);
      ReadElement(part("executeButton"), d->executeButton);
      ReadText(part("executeButtonLabel"), d->executeButtonLabel);
      ReadText(part("title"), d->title);
      ReadText(part("subtitle"), d->subtitle);
      ReadText(part("description"), d->description);
      ReadMask(part("mask"), d->mask);
      ReadMask(part("maskBorder"), d->maskBorder);
      const std::string action = Str(j, "action");
      if (!action.empty()) {
        auto it = actions.find(action);
        // An unknown action does not reject the entry: the popup can still be shown, and its
        // button then has no callback to run.
        if (it != actions.end()) d->executionButtonEvent.push_back(it->second);
        else Debug::LogWarning("popups.json: \"" + name + "\" names an unknown action \"" + action + "\"");
      }
      // Stored last, so an entry that throws halfway leaves nothing in the map.
      out[name] = d;
    } catch (const json::exception& e) {
      Debug::LogWarning("popups.json: \"" + name + "\" is malformed (" + e.what() + "); skipped");
    }
  }
  return out;
}

// Each call builds new assets, so callbacks replaced in one loaded set do not carry over to
// another.
std::map<std::string, std::shared_ptr<CustomPopupData>> CustomPopupAssets::Load(
    const std::map<std::string, std::function<void()>>& actions) {
  std::ifstream in(RemoteConfigManager::DataDir() / "popups.json");
  if (!in) {
    Debug::LogWarning("popups.json is missing; no announcements");
    return {};
  }
  std::stringstream s;
  s << in.rdbuf();
  return Parse(s.str(), actions);
}
