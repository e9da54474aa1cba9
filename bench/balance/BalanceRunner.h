#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/balance/BalanceBot.h"
#include "bench/balance/BalancePlay.h"

// Plays runs of levels on the real game scene, headless, through the game manager (start,
// countdown, pointer). A run keeps its coins across the levels: every level pays the result
// screen's reward (win or fail), and between levels the run buys strength and chain upgrades at
// the upgrade shop's prices, the cheaper one first (unless buying is off). Boss levels (every
// fifth) are the boss fight's and are skipped. With `retry` above 1 a lost level is replayed (up
// to that many plays) before the run moves on, carrying the pass/fail streak that adjusts the
// chain, as a player's progress does.
class BalanceRunner {
 public:
  struct Options {
    int first = 1, levels = 30, runs = 4, retry = 1;
    int startStrength = 1, startChain = 1;
    bool buyUpgrades = true;
    bool flatPay = false;  // pay wins without the bonus line's multiplier
    int traceLevel = -1;   // print the match frame by frame on this level
    bool traceAll = false;
  };
  // A configuration to play: its name in the report and the remote values (key -> text) that the
  // game's remote service returns; empty = the shipped defaults.
  struct Config {
    std::string name = "shipped";
    nlohmann::json remote = nlohmann::json::object();
  };
  // After each level of a run (all its attempts): the plays made so far by this runner.
  using LevelDone = std::function<void(int playsSoFar)>;

  explicit BalanceRunner(Options o) : o_(o) {}
  // Levels a bot's runs go through (boss levels left out), for progress estimates.
  int LevelSlotsPerBot() const;
  std::vector<Play> Run(const Config& config, BalanceBot::Kind bot, const LevelDone& done = {});

  // The shop's price of the step from `level` to the next one (the built-in price table).
  static int Price(int level);
  static bool IsBossLevel(int level) { return level % 5 == 0; }

 private:
  // The pass/fail streak a player carries from level to level (it moves the chain's resistance).
  struct Streak {
    int fail = 0, pass = 0, bonus = 0;
  };
  // Plays one level; fills the result, kind, times, resistance, peak and multiplier of `play`.
  void PlayLevel(const Config& config, BalanceBot& bot, Play& play, Streak& streak) const;
  Options o_;
};
