#pragma once
#include "game/economy/maps/MapCommand.h"

// The Bridge environment: its map type, nothing else of its own.
class Bridge : public MapCommand {
 public:
  Bridge() { _mapType = GameManager::MapTypes::Bridge; }
};
