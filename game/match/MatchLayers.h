#pragma once
#include <string>

// The match's physics layers. The rope of a chain whose object lies on `NoTear` never tears.
struct MatchLayers {
  static constexpr int Default = 0;
  static constexpr int Ground = 8;
  static constexpr int Cars = 9;
  static constexpr int Player_Pulled = 10;
  static constexpr int AI_Pulled = 11;
  static constexpr int Finish = 12;
  static constexpr int NoTear = 13;
  static constexpr int BonusLine = 14;
  static constexpr int Chest = 15;
  static constexpr int TapTimer = 16;
  static constexpr int Hazard = 17;
  static constexpr int Loads = 18;
  static constexpr int FinishArea = 19;  // the zone at the finish line that starts the post-finish bonus

  // The layer collision matrix of the game: the loads' finish sensors do not touch the cars, cars do
  // not touch each other; a car and a load bump into each other; the loads pass the road's
  // obstacles. Set into the physics settings by the game scene's build.
  static void SetupCollisions();

  // "Finish" -> 12; -1 for an unknown name.
  static int NameToLayer(const std::string& name);
  static std::string LayerToName(int layer);
};
