#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"

class GarageSystem;
class OfferSystem;
class UIManager;

// Builds the offers of new cars on their own canvas over the success panel (the progress toward
// the next car, the progression, toy and epic offers with their rings and shines, the statistics
// variant, the confetti), the decals popup, the new-car badge on the garage button and the
// Valentine event's button and screen, and wires OfferSystem to them. Objects carry the names of
// the fields that reference them.
class OfferScreensBuilder {
 public:
  struct Options {
    UIManager* results = nullptr;
    GarageSystem* garage = nullptr;
    engine::GameObject* garageButton = nullptr;      // the badge sits on it
    engine::GameObject* valentinesButton = nullptr;  // `_valentinesDayButtonObject`
    engine::GameObject* upgradeScreen = nullptr;
    engine::GameObject* revealRoot = nullptr;  // the showroom with the reveal stage
    int sortingOrder = 20;
  };
  static OfferSystem* Build(const Options& options);
  // The console's view of the offers and the start screen's panels: the progress bar, which offer
  // and panel is open, the settings and the loading panel.
  static nlohmann::json Report();
};
