#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"

class ChestRoomController;
class UIManager;

// Builds the chest room on its own canvas, above the result screens: the best prize under its
// turning shine, the three keys, nine chests in a grid, the "three more" and "no thanks" buttons,
// and wires ChestRoomController to them. The room starts hidden (the game manager's
// `chestLevelPanel`).
class ChestRoomBuilder {
 public:
  static ChestRoomController* Build(UIManager* ui, int sortingOrder = 20);
  static constexpr int kChests = 9;
  // The chest level's and the room's state for the console.
  static nlohmann::json StateReport();
};
