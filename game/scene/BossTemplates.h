#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/Template.h"

class BossFightManager;
class GameManager;

// The boss level part of the game scene: its track (road, the two finish lines, the bonus lines
// after the player's, the tap-timer gates), the chain between the two cars, the followers, the
// boss camera's anchors, and the templates of the twenty player boss cars and the twenty boss
// opponents (data/boss.json), each with its tap-timer gauge, coin pop-up and bonus tap meter.
class BossTemplates {
 public:
  // Fills the boss fight manager and places the game manager's boss anchors (gm may be null).
  static void Build(BossFightManager* m, GameManager* gm);
  // The links of the result screens and the upgrade shop to the boss car.
  static void WireLinks();
  // The boss level in the console's state.
  static void Report(nlohmann::json& state);

  static const nlohmann::json& Data();  // data/boss.json (built-in values when missing)
  static engine::Template PlayerBossCar(int index);
  static engine::Template AIBossCar(int index);
  static int PlayerBossCarCount();
  static int AIBossCarCount();
};
