#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/economy/maps/MapCommand.h"

// The City environment: its finish gate stands at the level's finish line (none in the battle event).
class City : public MapCommand {
 public:
  City() { _mapType = GameManager::MapTypes::City; }
  engine::Ref<engine::GameObject> _finishLine, _finishLineReference;
  void Execute() override;
};
