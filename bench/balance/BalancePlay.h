#pragma once
#include <cstdint>
#include <string>

// One play of the balance run: a bot on a level with the upgrades and coins it had, and what came
// of it. The table, the CSV and the charts are all made from a list of these.
enum class PlayResult { Won, Lost };
// How a play ended: the player's load over the finish, the chain torn, the opponent's load over
// its finish, the clock ran out (150 s of play), or a failure the game gave another reason for.
enum class PlayKind { Finish, Tear, OpponentFinish, Timeout, Other };

struct Play {
  std::string config;  // which configuration it was played with ("shipped" or a file name)
  std::string bot;
  int run = 0;
  int level = 0;    // one-based, as the player sees it
  int attempt = 0;  // with --retry: 0 for the first play of the level in this run
  uint32_t seed = 0;
  PlayResult result = PlayResult::Lost;
  PlayKind kind = PlayKind::Timeout;
  float matchSeconds = 0.f;  // from "PULL!" until the match was decided (real time)
  float levelSeconds = 0.f;  // from "PULL!" until the result, with the post-finish bonus
  int coinsBefore = 0, coinsAfter = 0;
  int strength = 1, chain = 1;  // upgrade levels during the play
  float chainResistance = 0.f;  // the main chain's tear resistance when the pull began
  float peakTension = 0.f;      // the highest tension the chain's tear test saw
  int multiplier = 1;           // the last bonus line crossed (1 when lost)
};

const char* PlayResultName(PlayResult r);
const char* PlayKindName(PlayKind k);
