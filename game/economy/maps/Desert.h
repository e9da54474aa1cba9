#pragma once
#include "game/economy/maps/MapCommand.h"

// The Desert environment: its map type, nothing else of its own.
class Desert : public MapCommand {
 public:
  Desert() { _mapType = GameManager::MapTypes::Desert; }
};
