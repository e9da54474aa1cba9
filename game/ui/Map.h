#pragma once
#include <string>

#include "engine/core/Template.h"

// One environment tile of the progression map.
struct Map {
  bool isUnlock = false;
  int unlockLevel = 1;  // the one-based level at which it opens
  engine::Template lockMap, unlockMap;
  std::string envName;
};
