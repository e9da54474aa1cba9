#pragma once
#include "engine/core/GameObject.h"

class GameManager;

// The three progression displays on the start screen: the map of environment tiles
// (mapProgression, its first child the cover shown while a tile unlocks), the environment bar
// (uiEnvProgression) and the row of level boxes (uiProgression). The level set-up picks which
// show; each builds itself when the level is set up.
class ProgressionMapBuilder {
 public:
  static void Build(GameManager* gm, engine::GameObject* mapProgression, engine::GameObject* uiProgression,
                    engine::GameObject* uiEnvProgression);
};
