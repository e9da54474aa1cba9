#pragma once
#include <string>
#include <vector>

// The rules of the environment cycle, the road variants, the fog and the obstacle layouts, free of
// scene objects so that each one can be checked on its own. ThemeController and MapCommand gather
// the inputs from the scene and the remote values and hand them over.
class ThemeRules {
 public:
  static constexpr int kEnvironmentCount = 9;
  // "City" 0 ... "Japan" 8: the fixed order of every scene list of environments.
  static const char* EnvironmentName(int fixedIndex);
  // The fixed index of a name, -1 when it is none of the nine.
  static int FixedIndex(const std::string& name);

  // "Environment_Sort_v4.0" split at '-' into fixed indices; a name outside the nine takes 0 (City).
  static std::vector<int> CycleOrder(const std::string& sort);
  // A '*' list of integers; items that are not numbers are left out.
  static std::vector<int> IntList(const std::string& list);
  static bool ListHasLevel(const std::string& list, int level);

  // C = u(n-1) + u1 - 2 (the last environment lasts as long as the first); 0 when fewer than two
  // unlock levels are given.
  static int CycleLength(const std::vector<int>& unlock);
  // The position in the cycle of the zero-based level L: one step for every i in 1..n-1 with
  // (L mod C) + 1 >= u(i). Stays below `positions` (more thresholds than environments in the
  // order stop at the last one); 0 when the cycle length is not positive.
  static int ThemePosition(int zeroBasedLevel, const std::vector<int>& unlock, int positions);

  // The mud road shows on every third level outside Android, boss levels, new environments and
  // runner mode; `roadIndex` is 0, 1, 2 for cycle positions 1, 3, 4 and -1 for any other.
  static int RoadIndexOfPosition(int position);
  struct MudInput {
    bool isMudRoad = false;  // "MudRoad"
    bool android = false;    // the device platform
    int zeroBasedLevel = 0;  // the level being set up
    bool bossLevel = false;
    bool newEnvironments = false;  // "new_environment_mode"
    bool runnerMode = false;
  };
  static bool MudRoadShown(const MudInput& in);

  enum class FogKind { None, Linear, ExponentialSquared };
  struct Fog {
    FogKind kind = FogKind::None;
    float density = 0.f;
    float start = 0.f, end = 0.f;
    int colorIndex = 0;  // into the scene's fogColors
  };
  // The fog by activeEnvironment (the position in the cycle).
  static Fog FogFor(int activeEnvironment, bool newEnvironments);

  // The obstacle layout of a level (CheckLevelObstacles).
  struct ObstacleInput {
    int levelCounter = 0;           // "LevelCounter"
    int layoutCount = 0;            // layouts of the map
    std::vector<int> listedLevels;  // "obstacle_level_array"
    int mapCounter = 0;             // map name + "_Obstacle_Counter"
    int lastObstacleLevel = -1;     // "Last_Obstacle_Level"
    int roll = 0;                   // uniform integer in [0, 100), drawn for levels from 46
    int randomLayout = 0;           // uniform integer in [0, layoutCount), drawn for levels from 46
  };
  struct ObstacleChoice {
    int layout = -1;             // -1: no layout
    bool storeCounters = false;  // a first visit of a listed level: write the two values below
    int lastObstacleLevel = -1;
    int mapCounter = 0;
  };
  static ObstacleChoice ChooseLayout(const ObstacleInput& in);
  // Levels from here on take a random layout or none.
  static constexpr int kRandomLayoutsFrom = 46;
  static constexpr int kNoLayoutPercent = 20;
};
