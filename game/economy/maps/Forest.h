#pragma once
#include "game/economy/maps/MapCommand.h"

// The Forest environment: its map type, nothing else of its own.
class Forest : public MapCommand {
 public:
  Forest() { _mapType = GameManager::MapTypes::Forest; }
};
