#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

class ChainRope;
class GameManager;
class TractionFightManager;

// The chest level in the match: the chest under its rocks (with the environment variants, the
// dust and the opening camera point) and the chest key template, all as models with their
// animations.
class ChestLevelBuilder {
 public:
  // Builds `chestTheme` with the chest set-up under the match root, wires the match's chest
  // fields and returns the hook the chest chain starts from.
  static engine::GameObject* Build(TractionFightManager* m, GameManager* gm, engine::GameObject* root);
  // The chest chain stretches under a hard pull, so that the car can reach the pull distance.
  static void TuneChain(ChainRope* chain);
  // Hands the chest the scene's camera and its end panel (the chest room).
  static void Wire(TractionFightManager* m, engine::GameObject* gameCamera, engine::GameObject* chestLevelPanel);
  // The chest key lying on the track, and its collect effect.
  static const engine::Template& KeyTemplate();
  static const engine::Template& KeyEffectTemplate();
};
