#pragma once
#include <string>

// The rules of the chest level and the level keys, free of scene objects so that each one can be
// checked on its own. ChestSystem, the player's car and the game manager gather the inputs.
class ChestRules {
 public:
  static constexpr int kRocks = 2;              // rocks that hold the chest
  static constexpr float kPullDistance = 9.f;   // a pull cracks the rocks at this distance or more
  static constexpr float kRearmDistance = 8.f;  // the next pull is armed once back within this
  static constexpr float kStopDistance = 5.5f;  // the car stops rolling back here while the chest is held
  static constexpr float kPullHelp = 280.f;     // forward help while rolling back, over the distance

  // How the chest starts out.
  struct Setup {
    int difficulty = 1;               // pulls until the chest is free
    int rocksOffAtStart = 0;          // rocks switched off before the first pull (from the front of the list)
    float releaseMultiplier = 0.27f;  // how far each pull lifts the chest
    float raise = 0.f;                // how far the chest is raised at the start
  };
  // "Chest_Difficulty": 0 (and anything below) counts as 1, and a level never asks for more pulls
  // than it has rocks to crack plus the release.
  static int ClampDifficulty(int remote, int rocks = kRocks);
  static Setup SetupFor(int remoteDifficulty, int rocks = kRocks);
  // The environment variant (0..3) for the active theme, -1 for none.
  static int VariantForTheme(int activeTheme);

  // One pull on the chest.
  struct PulseState {
    int pulseCounter = 0;
    int difficulty = 1;
    bool isReleased = false;
  };
  struct PulseResult {
    bool acted = false;       // false: the pull changed nothing
    int removeObstacle = -1;  // slot of the (shifted) rock list to switch off, -1 none
    bool released = false;    // this pull freed the chest
  };
  static PulseResult Pulse(PulseState& s);

  // The pull trigger of the player's car: true when a pull fires at distance d (disarms it);
  // re-arms within the re-arm distance.
  static bool PullStep(bool& armed, float d);
  // The forward speed the car gets this frame while it rolls back toward the chest; bounded as d
  // goes to 0 (the stop distance is the nearest the help counts from).
  static float PullHelp(float d, float dt);

  // The key of one-based level `level` from the "ChestKey_Levels" list: the matching entry's
  // number (so "07" and "7" name the same level), or 0 when the level has none.
  static int KeyLevelFor(const std::string& list, int level);
};
