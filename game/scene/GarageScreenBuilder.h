#pragma once
#include "engine/core/GameObject.h"

class GameManager;
class GarageSystem;

// The garage screen of the game scene, over the garage's 3D view: the back button, the coin
// balance and the free coins, the tab row, the two class buttons, every list (cars, spoilers,
// wheels, stickers, toy cars, bumpers, horns, roof lights) with its cells, the statistics card of
// the car on the platform, the bottom panels with the paid draw, and the sticker buy popups.
// Objects are named after the garage's fields (newSideButtons[2], rareCarItems[5], ...).
class GarageScreenBuilder {
 public:
  struct Options {
    GameManager* gm = nullptr;
    engine::GameObject* screen = nullptr;        // the active layout's screen (shown while open)
    engine::GameObject* garageButton = nullptr;  // the start screen's button that opens it
  };
  static void Build(GarageSystem* garage, const Options& options);
};
