#pragma once
#include <string>
#include <vector>

#include "bench/balance/BalancePlay.h"

// The balance run's text table: one row per level for each configuration and bot (win rate, the
// losses by kind, match length, coins, upgrades, the chain's peak against its resistance), then a
// summary by level range. Made from the plays alone, so the report's CSV and charts agree with it.
class BalanceTable {
 public:
  struct Row {
    std::string config, bot;
    int level = 0;
    int plays = 0, wins = 0, tears = 0, opponentFinishes = 0, timeouts = 0, others = 0;
    double matchSeconds = 0, levelSeconds = 0;  // averages
    double coins = 0, strength = 0, chain = 0;  // averages after / during the plays
    double multiplier = 0;                      // average over the wins
    double peakTension = 0, chainResistance = 0;
    int clears = 0, cleared = 0;  // level slots (run x level) and those won within the retries
    int losses() const { return plays - wins; }
    double winRate() const { return plays ? static_cast<double>(wins) / plays : 0.0; }
  };
  // A bot's figures over a range of levels [from, to].
  struct Range {
    int from = 0, to = 0, plays = 0, wins = 0, tears = 0, opponentFinishes = 0, timeouts = 0, others = 0;
    float shortest = 0.f, longest = 0.f;  // match length, s
    double averageSeconds = 0;
  };

  explicit BalanceTable(const std::vector<Play>& plays);
  // Rows in play order of configuration and bot, by level.
  const std::vector<Row>& rows() const { return rows_; }
  // The configurations and bots in the order they were first played.
  const std::vector<std::string>& configs() const { return configs_; }
  const std::vector<std::string>& bots() const { return bots_; }
  const Row* Find(const std::string& config, const std::string& bot, int level) const;
  Range Summarise(const std::string& config, const std::string& bot, int from, int to) const;
  // The whole table as printed to standard output.
  std::string Text() const;

 private:
  const std::vector<Play>& plays_;
  std::vector<Row> rows_;
  std::vector<std::string> configs_, bots_;
};
