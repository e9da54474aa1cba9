// Headless balance run: bots play levels 1..N of the match with upgrades bought between levels and
// print one table row per level (win rate, tears, opponent wins, average duration, coins).
//   balance [--levels N] [--runs K] [--data FILE] [--smoke]
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/match/AIDifficulty.h"
#include "game/match/MatchLists.h"
#include "game/match/TractionStats.h"
#include "game/match/TugMatch.h"

using nlohmann::json;

namespace {

enum class Bot { Careful, Greedy };

struct Campaign {
  int strength = 1, chain = 1;
  int coins = 0;
};

struct LevelStats {
  int wins = 0, tears = 0, aiWins = 0, timeouts = 0, plays = 0;
  double duration = 0, coins = 0;
};

struct Tuning {
  json j;
  std::array<std::vector<int>, 5> chainLists;
  TractionStats::Factors strengthF, chainF;
  float str(const char* a, const char* b) const { return j[a][b].get<float>(); }
  std::string remote(const char* k) const { return j["remote"][k].get<std::string>(); }
};

TugMatch::Settings LevelSettings(const Tuning& tu, int level, const Campaign& c, float* outR) {
  const int t = level - 1, n = level - 1;
  TugMatch::Settings s;
  const TractionStats::FixMode noFix{};
  s.player.torque = tu.str("playerCar", "torque") +
                    static_cast<float>(TractionStats::RangeSum(1, c.strength, tu.strengthF, noFix));
  s.player.mass = tu.str("playerCar", "mass");
  s.player.topSpeed = tu.str("playerCar", "topSpeed");
  s.resistance = TractionStats::BaseResistance(t, n, tu.chainLists, false, 0, 0) +
                 static_cast<float>(TractionStats::RangeSum(1, c.chain, tu.chainF, noFix));
  *outR = s.resistance;

  AIDifficulty::Stats ai;
  ai.torque = tu.str("aiTemplate", "torque");
  ai.mass = tu.str("aiTemplate", "mass");
  ai.topSpeed = tu.str("aiTemplate", "topSpeed");
  MatchLists::ParsePair(tu.j["aiTemplate"]["gas"].get<std::string>(), ai.gasMin, ai.gasMax);
  MatchLists::ParsePair(tu.j["aiTemplate"]["free"].get<std::string>(), ai.freeMin, ai.freeMax);
  if (tu.j["remote"]["AI_Difficulty_Adjustment_On"].get<bool>()) {
    AIDifficulty::Tables tb{tu.remote("AI_Torque"),         tu.remote("AI_Mass"),        tu.remote("AI_Top_Speed"),
                            tu.remote("AI_Force_Multiplier"), tu.remote("AI_Gas_Min_Max"), tu.remote("AI_Free_Min_Max")};
    AIDifficulty::ApplyTables(ai, tb, n);
  }
  auto dif = MatchLists::ParseInts(tu.remote("AI_Difficulty_Values"));
  int d = MatchLists::At(dif, (t + 1) / 10, MatchLists::At(dif, 0, 1));
  AIDifficulty::ApplyDifficulty(ai, t, d, 1.f);
  s.ai.torque = ai.torque;
  s.ai.mass = ai.mass;
  s.ai.topSpeed = ai.topSpeed;
  s.windows.gasTimeMin = ai.gasMin;
  s.windows.gasTimeMax = ai.gasMax;
  s.windows.freeTimeMin = ai.freeMin;
  s.windows.freeTimeMax = ai.freeMax;

  const int loads = tu.j["loadTemplates"].get<int>();
  int p = loads == 0 ? t : t % loads;
  int i = p < 0 ? 0 : (p > 18 ? 18 : p);
  s.playerLoadMass = static_cast<float>(MatchLists::At(MatchLists::ParseInts(tu.remote("pulled_vehicle_mass")), i, 1000));
  s.aiLoadMass = static_cast<float>(MatchLists::At(MatchLists::ParseInts(tu.remote("pulled_vehicle_mass_AI")), i, 1000));
  auto dist = MatchLists::ParseInts(tu.remote("v0.6_Finish_Distance"));
  int di = (t + 1) / 5;
  s.finishZ = static_cast<float>(di < static_cast<int>(dist.size()) ? dist[static_cast<size_t>(di)]
                                                                   : MatchLists::At(dist, 6, 30));
  const json& road = tu.j["road"];
  s.torqueToForce = road["torqueToForce"].get<float>();
  s.grip = road["grip"].get<float>();
  s.carRolling = road["carRolling"].get<float>();
  s.loadRolling = road["loadRolling"].get<float>();
  s.handbrakeFriction = road["handbrakeFriction"].get<float>();
  s.chainCompliance = road["chainCompliance"].get<float>();
  s.throttleRate = road["throttleRate"].get<float>();
  s.tyreDamping = road["tyreDamping"].get<float>();
  return s;
}

// Plays one level; returns the match result and its duration.
TugMatch::Result Play(const TugMatch::Settings& s, Bot bot, float* duration) {
  TugMatch m(s);
  const float dt = 1.f / 60.f;
  for (int i = 0; i < 60 * 3; ++i) m.Frame(dt, true);  // the countdown: holding gives no gas
  m.Release();
  bool hold = true;
  while (m.result() == TugMatch::Result::Playing && m.time() < 120.f) {
    if (bot == Bot::Careful) {
      if (m.warningShown()) hold = false;
      else if (m.tension() < 0.5f * m.resistance()) hold = true;
    }
    m.Frame(dt, hold);
  }
  *duration = m.time();
  return m.result();
}

void BuyUpgrades(const Tuning& tu, Campaign& c) {
  const json& e = tu.j["economy"];
  const int maxLevel = e["maxUpgradeLevel"].get<int>();
  auto price = [&](int lvl) { return e["priceBase"].get<int>() + e["pricePerLevel"].get<int>() * (lvl - 1); };
  for (;;) {
    // The cheaper of the two next levels; strength first on a tie.
    int* pick = nullptr;
    if (c.strength < maxLevel) pick = &c.strength;
    if (c.chain < maxLevel && (!pick || price(c.chain) < price(*pick))) pick = &c.chain;
    if (!pick || c.coins < price(*pick)) return;
    c.coins -= price(*pick);
    ++*pick;
  }
}

}  // namespace

int main(int argc, char** argv) {
  int levels = 30, runs = 20;
  bool smoke = false;
  std::string dataPath = std::string(CHAINTUG_SOURCE_DIR) + "/data/match.json";
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--levels") && i + 1 < argc) levels = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--data") && i + 1 < argc) dataPath = argv[++i];
    else if (!std::strcmp(argv[i], "--smoke")) smoke = true;
  }
  Tuning tu;
  std::ifstream in(dataPath);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", dataPath.c_str());
    return 2;
  }
  tu.j = json::parse(in);
  const char* lists[5] = {"v0.6_Chain_Default_Resistance_10", "v0.6_Chain_Default_Resistance_20",
                          "v0.6_Chain_Default_Resistance_30", "v0.6_Chain_Default_Resistance_40",
                          "v0.6_Chain_Default_Resistance_50"};
  for (int i = 0; i < 5; ++i) tu.chainLists[static_cast<size_t>(i)] = MatchLists::ParseInts(tu.remote(lists[i]));
  tu.strengthF = TractionStats::ParseFactors(tu.remote("Strength_Upgrade_Multiplier"), {5, 5, 5});
  tu.chainF = TractionStats::ParseFactors(tu.remote("Chain_Upgrade_MultiplierNew"), {25, 6, 3});

  int failures = 0;
  for (Bot bot : {Bot::Careful, Bot::Greedy}) {
    std::vector<LevelStats> st(static_cast<size_t>(levels));
    std::vector<Campaign> camps(static_cast<size_t>(runs));
    for (int r = 0; r < runs; ++r) {
      engine::Random::InitState(static_cast<uint32_t>(1000 + r));
      Campaign& c = camps[static_cast<size_t>(r)];
      for (int lvl = 1; lvl <= levels; ++lvl) {
        float R = 0, dur = 0;
        auto s = LevelSettings(tu, lvl, c, &R);
        auto res = Play(s, bot, &dur);
        LevelStats& ls = st[static_cast<size_t>(lvl - 1)];
        ls.plays++;
        ls.duration += dur;
        const json& e = tu.j["economy"];
        int earned = e["fail"].get<int>();
        if (res == TugMatch::Result::PlayerWon) {
          ls.wins++;
          earned = e["win"].get<int>() + e["winPerLevel"].get<int>() * lvl;
        } else if (res == TugMatch::Result::Torn) {
          ls.tears++;
        } else if (res == TugMatch::Result::OpponentWon) {
          ls.aiWins++;
        } else {
          ls.timeouts++;
        }
        c.coins += earned;
        ls.coins += earned;
        BuyUpgrades(tu, c);
      }
    }
    std::printf("\n%s bot (%d campaigns, each level played once per campaign)\n",
                bot == Bot::Careful ? "careful" : "greedy", runs);
    std::printf("level  win%%  tears  ai-wins  timeouts  avg-s  coins\n");
    int wins1 = 0, plays1 = 0, wins2 = 0, plays2 = 0, lost5 = 0, plays5 = 0;
    for (int l = 0; l < levels; ++l) {
      const LevelStats& ls = st[static_cast<size_t>(l)];
      std::printf("%5d  %4.0f  %5d  %7d  %8d  %5.1f  %5.0f\n", l + 1, 100.0 * ls.wins / ls.plays, ls.tears, ls.aiWins,
                  ls.timeouts, ls.duration / ls.plays, ls.coins / ls.plays);
      if (l < 10) wins1 += ls.wins, plays1 += ls.plays;
      else wins2 += ls.wins, plays2 += ls.plays;
      if (l >= 4) lost5 += ls.plays - ls.wins, plays5 += ls.plays;
      if (ls.duration / ls.plays > 120.f) ++failures;
    }
    if (bot == Bot::Careful)
      std::printf("careful: levels 1-10 %.0f%%, levels 11-%d %.0f%%\n", 100.0 * wins1 / std::max(1, plays1), levels,
                  100.0 * wins2 / std::max(1, plays2));
    else
      std::printf("greedy: lost %.0f%% of levels from 5 on\n", 100.0 * lost5 / std::max(1, plays5));
    if (smoke && bot == Bot::Careful && wins1 == 0) ++failures;
  }
  return failures ? 1 : 0;
}
