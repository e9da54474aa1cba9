#pragma once
#include <string>
#include <vector>

#include "engine/core/Vector3.h"

// One obstacle layout of a map (a designer's asset): which obstacles show and where. The lists run
// in parallel, one entry per obstacle id.
struct LevelObstacleData {
  std::string name;  // the asset's name, sent with the analytics event
  std::vector<int> _enabledObstaclesID;
  std::vector<engine::Vector3> _obstaclePositions;  // world positions
  std::vector<engine::Vector3> _obstacleRotations;  // local Euler angles
  std::vector<engine::Vector3> _obstacleScales;     // local scales
};
