#pragma once
#include "game/economy/maps/MapCommand.h"

// The Japan environment: its map type, nothing else of its own.
class Japan : public MapCommand {
 public:
  Japan() { _mapType = GameManager::MapTypes::Japan; }
};
