/*
 * Turns a flat list of plays into per-level averages and prints them as a text report. The
 * constructor does the grouping once: it sums the plays by configuration, bot and level, then
 * divides the sums into the rows. Text prints those rows for each configuration and bot, and calls
 * Summarise for the closing lines, which reads the plays again instead of the rows. The table
 * holds a reference to the caller's vector, so that vector must outlive it and stay unchanged for
 * rows and summaries to agree.
 */
#include "bench/balance/BalanceTable.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <tuple>

namespace {

// A linear search keeps the names in first-seen order, which a sorted set would lose.
void Add(std::vector<std::string>& list, const std::string& s) {
  if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(s);
}

// A piece longer than 511 characters is cut off, not overflowed, so long names shorten the printed
// line.
void Append(std::string& out, const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  out += line;
}

double Percent(int part, int whole) { return whole ? 100.0 * part / whole : 0.0; }

}  // namespace

BalanceTable::BalanceTable(const std::vector<Play>& plays) : plays_(plays) {
  // Both lists must be complete before the grouping, because a name's position in them becomes
  // part of the map keys.
  for (const Play& p : plays) Add(configs_, p.config), Add(bots_, p.bot);
  // Sums first, keyed by (config, bot, level) in first-played order of config and bot.
  std::map<std::tuple<size_t, size_t, int>, Row> sums;
  // Retries of a level within one run share a slot, so a slot counts once however many plays it
  // took.
  std::map<std::tuple<size_t, size_t, int, int>, bool> slots;  // (config, bot, level, run) -> cleared
  for (const Play& p : plays) {
    const size_t c = static_cast<size_t>(std::find(configs_.begin(), configs_.end(), p.config) - configs_.begin());
    const size_t b = static_cast<size_t>(std::find(bots_.begin(), bots_.end(), p.bot) - bots_.begin());
    Row& r = sums[{c, b, p.level}];
    r.config = p.config, r.bot = p.bot, r.level = p.level;
    r.plays++;
    // The chain puts each play in exactly one column, so wins, tears, opponent finishes, time-outs
    // and others add up to the plays. A win's kind is not looked at.
    if (p.result == PlayResult::Won) r.wins++, r.multiplier += p.multiplier;
    else if (p.kind == PlayKind::Tear) r.tears++;
    else if (p.kind == PlayKind::OpponentFinish) r.opponentFinishes++;
    else if (p.kind == PlayKind::Timeout) r.timeouts++;
    else r.others++;
    r.matchSeconds += p.matchSeconds, r.levelSeconds += p.levelSeconds;
    r.coins += p.coinsAfter, r.strength += p.strength, r.chain += p.chain;
    r.peakTension += p.peakTension, r.chainResistance += p.chainResistance;
    // A new slot starts as false and one win makes it true for good: lost, lost, won is three
    // plays but one cleared slot.
    bool& cleared = slots[{c, b, p.level, p.run}];
    cleared = cleared || p.result == PlayResult::Won;
  }
  // With 4 runs and 6 plays of a level, clears is 4, and the tries column later shows 6 / 4 = 1.5.
  for (const auto& [key, cleared] : slots) {
    Row& r = sums[{std::get<0>(key), std::get<1>(key), std::get<2>(key)}];
    r.clears++;
    if (cleared) r.cleared++;
  }
  // The map is sorted by configuration index, bot index and level, and that gives the rows their
  // order.
  for (auto& [key, r] : sums) {
    const double n = std::max(1, r.plays);
    r.matchSeconds /= n, r.levelSeconds /= n, r.coins /= n, r.strength /= n, r.chain /= n;
    r.peakTension /= n, r.chainResistance /= n;
    // Losses added nothing to this sum, so it is divided by the wins, not the plays.
    r.multiplier = r.wins ? r.multiplier / r.wins : 0.0;
    rows_.push_back(r);
  }
}

// Returns a pointer into the table's own rows, or null when that combination was not played.
const BalanceTable::Row* BalanceTable::Find(const std::string& config, const std::string& bot, int level) const {
  for (const Row& r : rows_)
    if (r.config == config && r.bot == bot && r.level == level) return &r;
  return nullptr;
}

// Each play weighs the same here. One play of 10 s on one level and three of 20 s on another
// average 17.5 s, where averaging the two rows would give 15 s.
BalanceTable::Range BalanceTable::Summarise(const std::string& config, const std::string& bot, int from, int to) const {
  Range g;
  g.from = from, g.to = to;
  double seconds = 0;
  for (const Play& p : plays_) {
    if (p.config != config || p.bot != bot || p.level < from || p.level > to) continue;
    // The first match sets both limits; otherwise the initial 0 would stay the shortest.
    if (g.plays == 0) g.shortest = g.longest = p.matchSeconds;
    g.plays++;
    seconds += p.matchSeconds;
    g.shortest = std::min(g.shortest, p.matchSeconds), g.longest = std::max(g.longest, p.matchSeconds);
    if (p.result == PlayResult::Won) g.wins++;
    else if (p.kind == PlayKind::Tear) g.tears++;
    else if (p.kind == PlayKind::OpponentFinish) g.opponentFinishes++;
    else if (p.kind == PlayKind::Timeout) g.timeouts++;
    else g.others++;
  }
  g.averageSeconds = g.plays ? seconds / g.plays : 0.0;
  return g;
}

std::string BalanceTable::Text() const {
  std::string out;
  for (const std::string& config : configs_) {
    for (const std::string& bot : bots_) {
      int runs = 0, first = 0, last = 0;
      bool any = false;
      for (const Play& p : plays_) {
        if (p.config != config || p.bot != bot) continue;
        // Run numbers count from 0, so the highest one plus one is the number of runs.
        runs = std::max(runs, p.run + 1);
        first = any ? std::min(first, p.level) : p.level;
        last = any ? std::max(last, p.level) : p.level;
        any = true;
      }
      // Not every bot need have played every configuration; such a pair gets no heading.
      if (!any) continue;
      Append(out, "\n%s bot, %s (%d runs per level)\n", bot.c_str(), config.c_str(), runs);
      out +=
          "level  win%  tears  opp-fin  timeouts  other  match-s  level-s  coins   str  chain  bonus-x  peak/R  "
          "cleared%  tries\n";
      for (const Row& r : rows_) {
        if (r.config != config || r.bot != bot) continue;
        Append(out, "%5d  %4.0f  %5d  %7d  %8d  %5d  %7.1f  %7.1f  %5.0f  %4.1f  %5.1f  %7.1f  %6.2f  %8.0f  %5.1f\n",
               r.level, 100.0 * r.winRate(), r.tears, r.opponentFinishes, r.timeouts, r.others, r.matchSeconds,
               r.levelSeconds, r.coins, r.strength, r.chain, r.multiplier,
               r.chainResistance > 0 ? r.peakTension / r.chainResistance : 0.0, Percent(r.cleared, r.clears),
               r.clears ? static_cast<double>(r.plays) / r.clears : 0.0);
      }
      // Level ranges: the first ten, the rest, and from level 5 on.
      std::vector<std::pair<int, int>> ranges = {{first, std::min(last, 10)}};
      // Levels 1 to 30 give 1-10, 11-30 and 5-30, so the last range overlaps the others. For
      // levels 12 to 20 the first range becomes 12-10 and is dropped below.
      if (last > 10) ranges.push_back({std::max(first, 11), last});
      if (last >= 5) ranges.push_back({std::max(first, 5), last});
      for (auto [from, to] : ranges) {
        if (from > to) continue;
        const Range g = Summarise(config, bot, from, to);
        Append(out, "%s levels %d-%d: won %.0f%%, lost %.0f%% (tears %d, opponent finishes %d, time-outs %d",
               bot.c_str(), from, to, Percent(g.wins, g.plays), Percent(g.plays - g.wins, g.plays), g.tears,
               g.opponentFinishes, g.timeouts);
        if (g.others) Append(out, ", other %d", g.others);
        Append(out, "), match %.1f-%.1f s (avg %.1f)\n", g.shortest, g.longest, g.averageSeconds);
      }
    }
  }
  return out;
}
