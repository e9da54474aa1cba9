#pragma once
#include <string>

// The opponent car's numbers and how the remote difficulty tables and the difficulty level set them.
class AIDifficulty {
 public:
  struct Stats {
    float torque = 0.f, mass = 0.f, topSpeed = 0.f;
    float forceMultiplier = 1.f;
    float gasMin = 1.f, gasMax = 3.f, freeMin = 1.f, freeMax = 2.f;
  };
  // The six remote lists ("AI_Torque", "AI_Mass", "AI_Top_Speed", "AI_Force_Multiplier",
  // "AI_Gas_Min_Max", "AI_Free_Min_Max").
  struct Tables {
    std::string torque, mass, topSpeed, forceMultipliers, gasMinMax, freeMinMax;
  };

  // Entry of the torque, mass and speed lists for level counter n: clamp(n / 5, 0, 19).
  static int CarIndex(int levelCounter);
  // Entry of the multiplier and window lists: clamp(n / 10, 0, 9).
  static int WindowIndex(int levelCounter);
  // Replaces the template values with the table entries; a missing or malformed entry keeps the
  // template's value (logged).
  static void ApplyTables(Stats& s, const Tables& t, int levelCounter);
  // The boss multiplier on a level whose design index + 1 is a multiple of five (<= 0 counts as 1),
  // then the gas-window stretch: multiplier * (difLevel when above 1, else 1).
  static void ApplyDifficulty(Stats& s, int designIndex, int difLevel, float bossMultiplier);
};
