#pragma once
#include "engine/core/GameObject.h"

class GameManager;

// The start screen: the menu canvas, a full-screen "tap to play" button that starts the level (the
// menus above it keep their own buttons), its pulsing label, and the scene's cameras and sunlight.
class StartScreenBuilder {
 public:
  static void Build(GameManager* gm, engine::GameObject* canvas, engine::GameObject* gamePanel,
                    engine::GameObject* startButton, engine::GameObject* startButtonText,
                    engine::GameObject* tractionCamera, engine::GameObject* bossCamera);
};
