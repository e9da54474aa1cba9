/*
 * Loads the garage's item counts, toy cars and car statistics from garage.json and keeps them in
 * one cached object. The first Get() runs Load(), and later calls return the same object until
 * Reload() drops it, so the next Get() reads the file again. Load() starts from the struct's
 * built-in values and replaces them key by key. A reference from Get() dangles after Reload(), so
 * callers must fetch it again.
 */
#include "game/economy/GarageCatalogue.h"

#include <algorithm>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "game/core/RemoteConfigManager.h"

using nlohmann::json;

namespace {

// An empty pointer means "not loaded yet".
std::unique_ptr<GarageCatalogue>& Cache() {
  static std::unique_ptr<GarageCatalogue> c;
  return c;
}

int Count(const json& j, const char* key, int def) {
  const auto it = j.find(key);
  if (it == j.end()) return def;
  if (!it->is_number_integer() || it->get<int>() < 0) {
    engine::Debug::LogWarning(std::string("garage.json: \"") + key + "\" is not a count; using " + std::to_string(def));
    return def;
  }
  // Large counts are capped: an entry of 100 gives 64.
  return std::min(it->get<int>(), 64);
}

GarageCatalogue Load() {
  GarageCatalogue c;
  const auto file = RemoteConfigManager::DataDir() / "garage.json";
  std::ifstream in(file);
  // Parses without exceptions and accepts comments; a syntax error gives a discarded value, which
  // fails the is_object() test below just as a missing file does.
  json j = in ? json::parse(in, nullptr, false, true) : json();
  if (!j.is_object()) {
    engine::Debug::LogWarning("garage.json missing or malformed at " + file.string() +
                              "; using built-in garage values");
    j = json::object();
  }
  c.rareCars = Count(j, "rareCars", c.rareCars);
  c.legendCars = Count(j, "legendCars", c.legendCars);
  c.spoilers = Count(j, "spoilers", c.spoilers);
  c.legendSpoilers = Count(j, "legendSpoilers", c.legendSpoilers);
  c.wheels = Count(j, "wheels", c.wheels);
  c.legendWheels = Count(j, "legendWheels", c.legendWheels);
  c.hoodStickers = Count(j, "hoodStickers", c.hoodStickers);
  c.doorStickers = Count(j, "doorStickers", c.doorStickers);
  c.frontBumpers = Count(j, "frontBumpers", c.frontBumpers);
  c.horns = Count(j, "horns", c.horns);
  c.roofLights = Count(j, "roofLights", c.roofLights);
  if (j.contains("toyCars") && j["toyCars"].is_array()) {
    for (const json& t : j["toyCars"]) {
      if (!t.is_object()) continue;
      GarageCatalogue::ToyCar toy;
      toy.name = t.value("name", std::string("RC_CAR"));
      toy.model = t.value("model", 0);
      toy.scale = t.value("scale", 0.5f);
      c.toyCars.push_back(toy);
    }
  }
  if (c.toyCars.empty()) c.toyCars.push_back({"RC_BUGGY", 2, 0.55f});
  if (j.contains("carStats") && j["carStats"].is_array()) {
    for (const json& s : j["carStats"]) {
      // Missing or non-numeric parts stay 0, and an entry that is not an array still adds a row,
      // so later models keep their index.
      std::array<float, 3> v{0.f, 0.f, 0.f};
      if (s.is_array())
        for (size_t k = 0; k < 3 && k < s.size(); ++k)
          if (s[k].is_number()) v[k] = s[k].get<float>();
      c.carStats.push_back(v);
    }
  }
  return c;
}

}  // namespace

std::array<float, 3> GarageCatalogue::StatsOf(int model) const {
  // A model without a row gets zeros instead of reading past the end.
  if (model < 0 || static_cast<size_t>(model) >= carStats.size()) return {0.f, 0.f, 0.f};
  return carStats[static_cast<size_t>(model)];
}

const GarageCatalogue& GarageCatalogue::Get() {
  if (!Cache()) Cache() = std::make_unique<GarageCatalogue>(Load());
  return *Cache();
}

void GarageCatalogue::Reload() { Cache().reset(); }
