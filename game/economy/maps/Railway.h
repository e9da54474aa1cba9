#pragma once
#include "game/economy/maps/MapCommand.h"

// The Railway environment: its map type, nothing else of its own.
class Railway : public MapCommand {
 public:
  Railway() { _mapType = GameManager::MapTypes::Railway; }
};
