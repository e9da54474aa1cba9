#pragma once
#include <array>
#include <string>
#include <vector>

// How many items of every garage kind exist (data/garage.json): the list cells of the garage and
// the part objects of every car model are made from the same numbers, so an equipped index always
// has a part to show. Also the toy cars and the statistics of every car model.
struct GarageCatalogue {
  struct ToyCar {
    std::string name;
    int model = 0;  // player car template the toy is a small copy of
    float scale = 0.5f;
  };

  int rareCars = 8;
  int legendCars = 8;
  std::vector<ToyCar> toyCars;
  int spoilers = 4, legendSpoilers = 2;
  int wheels = 4, legendWheels = 2;
  int hoodStickers = 8, doorStickers = 8;
  int frontBumpers = 6, horns = 6, roofLights = 6;
  // Per car model: acceleration, maximum speed, weight.
  std::vector<std::array<float, 3>> carStats;

  int carPositions() const { return rareCars + legendCars; }
  int spoilerParts() const { return spoilers + legendSpoilers; }
  int wheelSets() const { return wheels + legendWheels; }
  std::array<float, 3> StatsOf(int model) const;

  // data/garage.json, read once (built-in values, with a warning, when it is missing or malformed).
  static const GarageCatalogue& Get();
  static void Reload();
};
