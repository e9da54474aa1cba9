#pragma once
#include "engine/core/GameObject.h"

class BonusTapController;

// The looks of the match's surroundings: the road with its lane lines (each environment brings its
// own ground and roadside, see EnvironmentPlaces), the finish line with its checkered band and arch, the
// bonus lines with their multipliers, the chain warning icon, the tutorial finger and the tap hint.
class RoadVisuals {
 public:
  // The road and its shoulders, as a scene-root object (shown on every level); the lane lines go
  // under `lines` (the match's road-lines object) when given.
  static engine::GameObject* BuildRoad(engine::GameObject* lines);
  // A checkered band across the road; the player's finish also gets the arch and its flag.
  static void DressFinishLine(engine::GameObject* finish, bool withArch);
  // A coloured band with the multiplier written over it; its first child (shown when passed)
  // gets a bright band.
  static void DressBonusLine(engine::GameObject* line, int multiplier);
  // The tap meter's dial, needle, tap hint and verdict label (the meter's own objects).
  static void DressBonusMeter(engine::GameObject* meter, BonusTapController* tap);
  static void DressWarningIcon(engine::GameObject* icon);
  static void DressFinger(engine::GameObject* finger);
  static void DressTapHint(engine::GameObject* hint);
};
