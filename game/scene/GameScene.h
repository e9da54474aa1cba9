#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/core/GameStatus.h"

// The game's scenes: start-up (build index 0), which loads the game scene (build index 1), and the
// game scene itself, rebuilt on every load with one instance of every manager and menu object.
class GameScene {
 public:
  static constexpr int kStartupScene = 0;
  static constexpr int kGameScene = 1;

  // Registers both scenes with the scene manager (idempotent).
  static void Register();
  // The builders (called by the scene manager).
  static void BuildStartup();
  static void BuildGame();

  // The play clock asset shared by every load of the game scene.
  static std::shared_ptr<GameStatus> PlayClock();
};

// The state the console reports: {"scene":I,"activeLevel":A,"tmpActiveLevel":T,"isPlaying":B,
// "isPlayerWon":-1|0|1,"isBossLevel":B,"isChestLevel":B,"timeScale":X,...,"visible":[names]}.
nlohmann::json GameStateReport();
// The garage part of it (also under "garage" in the state).
nlohmann::json GarageStateReport();
