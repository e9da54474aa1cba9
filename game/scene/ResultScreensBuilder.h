#pragma once
#include "engine/core/GameObject.h"

class UIManager;

// Builds the level's screens on their own canvas and wires UIManager to them: the countdown, the
// in-play labels, the coin balance, the success and fail panels with their claim buttons, the
// multiplier needle and bar, the coin flight, the key strip and the next / retry layer. Every object
// a field of UIManager references carries that field's name (list elements their index).
class ResultScreensBuilder {
 public:
  struct Options {
    // The upgrade strip that the fail layer moves under its anchor (may be null).
    engine::GameObject* upgradeLayout = nullptr;
    int sortingOrder = 10;
    int coinCount = 10;
  };
  static UIManager* Build(const Options& options);
  static UIManager* Build() { return Build(Options{}); }
};
