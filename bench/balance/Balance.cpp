// Headless balance run on the real game scene: bots play levels 1..N through the game manager
// (start, countdown, pointer). A run keeps its coins across the levels: every level pays the
// result screen's reward (win or fail), and between levels the run buys strength and chain
// upgrades at the upgrade shop's prices, the cheaper one first. One table row is printed per
// level (win rate, tears, opponent wins, time-outs, average match length, coins after the level).
//   balance [--levels N] [--runs K] [--first L] [--upgrades STRENGTH CHAIN] [--retry N] [--smoke]
//           [--trace LEVEL] [--bot careful|greedy]
// With --retry N a lost level is replayed (up to N plays) before the run moves on, carrying the
// pass/fail streak that adjusts the chain, as a player's progress does.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/UpgradeSystem.h"
#include "game/match/AI_TractionSystem.h"
#include "game/match/ChainRope.h"
#include "game/match/TouchInput.h"
#include "game/match/TractionFightManager.h"
#include "game/match/TractionSystemController.h"
#include "engine/vehicle/CarController.h"
#include "game/scene/GameScene.h"
#include "game/services/GameServices.h"
#include "game/services/ScopedLocalServices.h"
#include "game/services/ServiceLinks.h"
#include "game/ui/LevelRewards.h"

using namespace engine;

namespace {

enum class Bot { Careful, Greedy };
enum class Result { Won, Torn, Lost, Timeout };

struct LevelStats {
  int wins = 0, tears = 0, lost = 0, timeouts = 0, plays = 0;
  double duration = 0, coins = 0, strength = 0, chain = 0, multiplier = 0;
  int cleared = 0, clears = 0, attempts = 0;  // with --retry: levels cleared, tries they took
};

// The pass/fail streak a player carries from level to level (it moves the chain's resistance).
struct Streak {
  int fail = 0, pass = 0, bonus = 0;
};

int traceLevel = -1;
bool traceAll = std::getenv("BALANCE_TRACE_ALL") != nullptr;

// One level with the given upgrade levels; returns the result and the match length.
Result PlayLevel(int level, int strength, int chain, Bot bot, uint32_t seed, float* seconds, int* multiplier,
                 Streak& streak) {
  Engine::Reset();
  ServiceLinks::Clear();
  TouchInput::Reset();
  auto services = std::make_unique<ScopedLocalServices>();
  GameServices::Set(&services->services(), true);
  // BALANCE_REMOTE="key=value;key=value" plays with those remote values (a tuning trial).
  if (const char* remote = std::getenv("BALANCE_REMOTE")) {
    std::string all = remote;
    for (size_t at = 0; at < all.size();) {
      size_t end = all.find(';', at);
      if (end == std::string::npos) end = all.size();
      const std::string kv = all.substr(at, end - at);
      if (const size_t eq = kv.find('='); eq != std::string::npos)
        services->services().localRemoteConfig->Set(kv.substr(0, eq), kv.substr(eq + 1));
      at = end + 1;
    }
  }
  PlayerPrefs::Open(services->dataDir());
  PlayerPrefs::SetInt("LevelCounter", level - 1);
  PlayerPrefs::SetInt("upgrade0_level", strength);
  PlayerPrefs::SetInt("upgrade1_level", chain);
  PlayerPrefs::SetInt("Fail_Counter", streak.fail);
  PlayerPrefs::SetInt("Pass_Counter", streak.pass);
  PlayerPrefs::SetInt("Chain_Bonus_Value", streak.bonus);
  Random::InitState(seed);
  GameScene::Register();
  SceneManager::LoadSceneNow(GameScene::kGameScene);
  const double dt = 1.0 / 60.0;
  for (int i = 0; i < 3; ++i) Engine::Tick(dt);
  Result result = Result::Timeout;
  float start = -1.f;
  const bool trace = level == traceLevel;
  if (GameManager::Instance) {
    GameManager::Instance->StartGame();
    bool hold = true;
    for (int f = 0; f < 60 * 150; ++f) {
      TractionFightManager* m = TractionFightManager::Instance.get();
      if (m && m->isTractionStarted && start < 0.f) start = static_cast<float>(Time::unscaledTime);
      if (m && m->mainChain() && bot == Bot::Careful) {
        // A careful thumb: lets go when the warning shows, holds again below half the resistance.
        const ChainRope* r = m->mainChain();
        if (m->isWarningIconShown()) hold = false;
        else if (r->currentForceOnChain() < 0.5f * r->tearResistance()) hold = true;
      }
      // The post-finish meter: the careful thumb taps about six times a second, the greedy one
      // keeps holding (no taps: the low verdict).
      const TractionSystemController* pc = m ? m->activePlayerTractionSystem.get() : nullptr;
      const bool meter = pc && pc->playerBonusController && pc->playerBonusController->gameObject()->activeInHierarchy();
      if (meter && bot == Bot::Careful) hold = (f % 10) < 2;
      TouchInput::SetPointer(hold);
      Engine::Tick(dt);
      if (trace && m && start >= 0.f && (f % 6 == 0 || traceAll)) {
        const ChainRope* r = m->mainChain();
        const AI_TractionSystem* ai = m->activeAITractionSystem.get();
        const TractionSystemController* pc = m->activePlayerTractionSystem.get();
        const CarController* pv = pc ? pc->GetComponent<CarController>() : nullptr;
        const CarController* av = ai ? ai->GetComponent<CarController>() : nullptr;
        if (r) {
          engine::Rope& rr = const_cast<ChainRope*>(r)->rope();
          for (int a = 0; a < rr.attachmentCount(); ++a) std::printf("imp%d %7.0f ", a, rr.attachment(a).lastImpulse.z / Time::fixedDeltaTime);
        }
        std::printf("t %5.2f hold %d thr %.2f ai %d/%.2f T %7.0f raw %7.0f R %6.0f z %6.2f car %6.2f\n",
                    Time::unscaledTime - start,
                    hold ? 1 : 0, pv ? pv->throttle() : 0.f, ai && ai->AI_GasEnabled() ? 1 : 0,
                    av ? av->throttle() : 0.f, r ? r->currentForceOnChain() : 0.f,
                    r ? const_cast<ChainRope*>(r)->rope().maxTension() : 0.f,
                    r ? r->tearResistance() : 0.f,
                    m->playerPulledRB ? m->playerPulledRB->transform()->position().z : 0.f,
                    pc ? pc->transform()->position().z : 0.f);
      }
      const TractionSystemController* p = m ? m->activePlayerTractionSystem.get() : nullptr;
      if (p && p->isTeared) {
        result = Result::Torn;
        break;
      }
      if (GameManager::Instance && GameManager::Instance->_isGameFinished) {
        result = Result::Won;
        *multiplier = m ? m->bonusMultiplierOnLevelEnd : 1;
        break;
      }
      if (GameManager::Instance && !GameManager::Instance->isPlaying && m && m->isTractionStarted) {
        result = Result::Lost;
        break;
      }
    }
  }
  *seconds = start < 0.f ? 0.f : static_cast<float>(Time::unscaledTime) - start;
  streak.fail = PlayerPrefs::GetInt("Fail_Counter", 0);
  streak.pass = PlayerPrefs::GetInt("Pass_Counter", 0);
  streak.bonus = PlayerPrefs::GetInt("Chain_Bonus_Value", 0);
  Engine::Reset();
  ServiceLinks::Clear();
  PlayerPrefs::Close();
  return result;
}

// The shop's price of the step from `level` to the next one (the built-in price table).
int Price(int level) {
  const auto& p = UpgradeSystem::DefaultPrices();
  return p[static_cast<size_t>(std::clamp(level - 1, 0, static_cast<int>(p.size()) - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  int levels = 30, runs = 4, first = 1, startStrength = 1, startChain = 1, retry = 1;
  bool smoke = false, onlyCareful = false, onlyGreedy = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--levels") && i + 1 < argc) levels = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--first") && i + 1 < argc) first = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--upgrades") && i + 2 < argc) {
      startStrength = std::atoi(argv[++i]);
      startChain = std::atoi(argv[++i]);
    }
    else if (!std::strcmp(argv[i], "--trace") && i + 1 < argc) traceLevel = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--retry") && i + 1 < argc) retry = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--bot") && i + 1 < argc) {
      ++i;
      onlyCareful = !std::strcmp(argv[i], "careful");
      onlyGreedy = !std::strcmp(argv[i], "greedy");
    } else if (!std::strcmp(argv[i], "--smoke")) smoke = true;
  }
  // CHAINTUG_DATA_DIR points a tuning trial at a copy of the data folder.
  const char* dataDir = std::getenv("CHAINTUG_DATA_DIR");
  RemoteConfigManager::SetDataDir(dataDir && *dataDir ? std::string(dataDir) : std::string(CHAINTUG_SOURCE_DIR) + "/data");
  Debug::SetEnabled(false);
  // The result screen's rewards (the game manager's scene values) times the last bonus line.
  const int successEarning = 75, failEarning = 20;
  int failures = 0;
  for (Bot bot : {Bot::Careful, Bot::Greedy}) {
    if ((bot == Bot::Careful && onlyGreedy) || (bot == Bot::Greedy && onlyCareful)) continue;
    std::vector<LevelStats> st(static_cast<size_t>(levels));
    for (int r = 0; r < runs; ++r) {
      int coins = 0, strength = startStrength, chain = startChain;
      Streak streak;
      for (int lvl = first; lvl < first + levels; ++lvl) {
        if (lvl % 5 == 0) continue;  // boss levels are the boss fight's
        // With --retry a failed level is played again (as a player must), up to that many times.
        for (int attempt = 0; attempt < retry; ++attempt) {
          // Before a level the run spends its coins, the cheaper upgrade first (strength on a tie).
          for (;;) {
            const int ps = Price(strength), pc = Price(chain);
            if (ps <= pc && ps <= coins && strength < 20) coins -= ps, ++strength;
            else if (pc <= coins && chain < 20) coins -= pc, ++chain;
            else break;
          }
          float secs = 0.f;
          int mult = 1;
          Result res = PlayLevel(lvl, strength, chain, bot, static_cast<uint32_t>(1000 + 97 * r + lvl + 7919 * attempt), &secs,
                                 &mult, streak);
          LevelRewards::SuccessInput in;
          in.successEarningVal = successEarning;
          in.tmpActiveLevel = lvl - 1;
          in.bonusLineMultiplier = std::getenv("BALANCE_FLAT_PAY") ? 1 : mult;
          coins += res == Result::Won ? LevelRewards::SuccessReward(in) : LevelRewards::FailReward(failEarning, lvl - 1);
          LevelStats& ls = st[static_cast<size_t>(lvl - first)];
          ls.plays++;
          ls.duration += secs;
          ls.coins += coins;
          ls.strength += strength;
          ls.chain += chain;
          if (res == Result::Won) ls.wins++, ls.multiplier += mult;
          else if (res == Result::Torn) ls.tears++;
          else if (res == Result::Lost) ls.lost++;
          else ls.timeouts++;
          ls.attempts++;
          if (res == Result::Won) {
            ls.cleared++;
            break;
          }
        }
        st[static_cast<size_t>(lvl - first)].clears++;
      }
    }
    std::printf("\n%s bot (%d runs per level)\n", bot == Bot::Careful ? "careful" : "greedy", runs);
    std::printf("level  win%%  tears  lost  timeouts  avg-s  coins  str  chain  bonus-x  cleared%%  tries\n");
    int w1 = 0, p1 = 0, w2 = 0, p2 = 0, l5 = 0, p5 = 0;
    for (int l = 0; l < levels; ++l) {
      const LevelStats& ls = st[static_cast<size_t>(l)];
      const int level = first + l;
      if (level % 5 == 0) continue;
      const int n = std::max(1, ls.plays);
      std::printf("%5d  %4.0f  %5d  %4d  %8d  %5.1f  %5.0f  %3.1f  %5.1f  %7.1f  %8.0f  %5.1f\n", level, 100.0 * ls.wins / n, ls.tears,
                  ls.lost, ls.timeouts, ls.duration / n, ls.coins / n, ls.strength / n, ls.chain / n,
                  ls.wins ? ls.multiplier / ls.wins : 0.0, 100.0 * ls.cleared / std::max(1, ls.clears),
                  static_cast<double>(ls.attempts) / std::max(1, ls.clears));
      if (level <= 10) w1 += ls.wins, p1 += ls.plays;
      else w2 += ls.wins, p2 += ls.plays;
      if (level >= 5) l5 += ls.plays - ls.wins, p5 += ls.plays;
    }
    if (bot == Bot::Careful)
      std::printf("careful: levels 1-10 %.0f%%, levels 11+ %.0f%%\n", 100.0 * w1 / std::max(1, p1), 100.0 * w2 / std::max(1, p2));
    else
      std::printf("greedy: lost %.0f%% of levels from 5 on\n", 100.0 * l5 / std::max(1, p5));
    if (smoke && bot == Bot::Careful && w1 == 0) ++failures;
  }
  return failures ? 1 : 0;
}
