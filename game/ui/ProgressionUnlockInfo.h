#pragma once
#include "engine/core/Component.h"

// On the unlock-level label of a locked map tile: the level the label shows.
class ProgressionUnlockInfo : public engine::Component {
 public:
  int unlockLevel = 0;
};
