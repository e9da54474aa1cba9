#pragma once
#include "game/economy/maps/MapCommand.h"

// The Funfair environment: its map type, nothing else of its own.
class Funfair : public MapCommand {
 public:
  Funfair() { _mapType = GameManager::MapTypes::Funfair; }
};
