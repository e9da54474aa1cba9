#pragma once
#include <array>
#include <string>

// The statistics of one car model: acceleration, maximum speed and weight. `carType` ("Rare" or
// "Legend") and `itemID` (the index in that family) are given when the garage starts.
struct CustomCarStats {
  std::string carType = "Rare";
  int itemID = 0;
  std::array<float, 3> carStats{0.f, 0.f, 0.f};
};
