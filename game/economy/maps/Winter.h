#pragma once
#include "game/economy/maps/MapCommand.h"

// The Winter environment: its map type, nothing else of its own.
class Winter : public MapCommand {
 public:
  Winter() { _mapType = GameManager::MapTypes::Winter; }
};
