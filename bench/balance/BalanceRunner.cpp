/*
 * Drives the game frame by frame with a bot in place of the finger and records how each play
 * ended. Run() keeps a run's coins, upgrade levels and streak, and hands one Play at a time to
 * PlayLevel(). That resets the engine, copies the values into the player prefs, loads the scene
 * and ticks it until there is a result. Engine, services, touch input and prefs are reached
 * through static calls, so plays have to come one after another, and what must outlast a play
 * travels in Play and Streak.
 */
#include "bench/balance/BalanceRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/economy/UpgradeSystem.h"
#include "game/match/cars/AI_TractionSystem.h"
#include "game/match/chain/ChainRope.h"
#include "game/match/TouchInput.h"
#include "game/match/TractionFightManager.h"
#include "game/match/cars/TractionSystemController.h"
#include "engine/vehicle/CarController.h"
#include "game/scene/GameScene.h"
#include "game/services/GameServices.h"
#include "game/services/ScopedLocalServices.h"
#include "game/services/ServiceLinks.h"
#include "game/ui/LevelRewards.h"

using namespace engine;

namespace {

// The result screen's rewards (the game manager's scene values) before the bonus line.
constexpr int kSuccessEarning = 75, kFailEarning = 20;
constexpr double kFrame = 1.0 / 60.0;
// A match not decided after this long from "PULL!" is a time-out; the countdown before it gets
// the extra frames.
constexpr float kTimeout = 150.f;
// 9600 frames are 160 s, which leaves 10 s for the countdown before the 150 s of play.
constexpr int kMaxFrames = 60 * 160;

// The reason of the first "Level_Failed" the game sent: the kind of the loss.
PlayKind FailureKind(platform::Services& services) {
  // Draining empties the log, so this can be asked once per play. PlayLevel() drains the start
  // events earlier, which leaves only what the match itself sent.
  for (const auto& call : services.DrainCalls()) {
    if (call.value("call", "") != "Event" || call.value("name", "") != "Level_Failed") continue;
    std::string reason;
    if (call.contains("params") && call["params"].is_object()) reason = call["params"].value("failed_reason", "");
    if (reason == "ai_get_finish") return PlayKind::OpponentFinish;
    if (reason == "player_rope_broken") return PlayKind::Tear;
    return PlayKind::Other;
  }
  return PlayKind::Other;
}

// Prints one line of match state; a rope, car or opponent that is absent shows as zeros.
void Trace(TractionFightManager* m, float t, bool hold) {
  const ChainRope* r = m->mainChain();
  const AI_TractionSystem* ai = m->activeAITractionSystem.get();
  const TractionSystemController* pc = m->activePlayerTractionSystem.get();
  const CarController* pv = pc ? pc->GetComponent<CarController>() : nullptr;
  const CarController* av = ai ? ai->GetComponent<CarController>() : nullptr;
  if (r) {
    engine::Rope& rr = const_cast<ChainRope*>(r)->rope();
    for (int a = 0; a < rr.attachmentCount(); ++a)
      std::printf("imp%d %7.0f ", a, rr.attachment(a).lastImpulse.z / Time::fixedDeltaTime);
  }
  std::printf("t %5.2f hold %d thr %.2f ai %d/%.2f T %7.0f raw %7.0f R %6.0f z %6.2f car %6.2f aicar %6.2f v %5.2f\n",
              t, hold ? 1 : 0, pv ? pv->throttle() : 0.f, ai && ai->AI_GasEnabled() ? 1 : 0, av ? av->throttle() : 0.f,
              r ? r->currentForceOnChain() : 0.f, r ? const_cast<ChainRope*>(r)->rope().maxTension() : 0.f,
              r ? r->tearResistance() : 0.f, m->playerPulledRB ? m->playerPulledRB->transform()->position().z : 0.f,
              pc ? pc->transform()->position().z : 0.f, ai ? ai->transform()->position().z : 0.f,
              pv ? pv->speed() / 3.6f : 0.f);
}

}  // namespace

int BalanceRunner::Price(int level) {
  const auto& p = UpgradeSystem::DefaultPrices();
  // Upgrade level 1 takes the first price, and levels past the end of the table keep the last one.
  return p[static_cast<size_t>(std::clamp(level - 1, 0, static_cast<int>(p.size()) - 1))];
}

int BalanceRunner::LevelSlotsPerBot() const {
  // Counts with the same boss test as Run(), so it equals the number of done calls for one bot. If
  // every fifth level is a boss, ten levels over three runs make 24.
  int n = 0;
  for (int lvl = o_.first; lvl < o_.first + o_.levels; ++lvl)
    if (!IsBossLevel(lvl)) ++n;
  return n * o_.runs;
}

void BalanceRunner::PlayLevel(const Config& config, BalanceBot& bot, Play& play, Streak& streak) const {
  // Clears what the previous play left in the static state before this play's services are put in
  // place.
  Engine::Reset();
  ServiceLinks::Clear();
  TouchInput::Reset();
  auto services = std::make_unique<ScopedLocalServices>();
  GameServices::Set(&services->services(), true);
  platform::LocalRemoteConfig* remote = services->services().localRemoteConfig;
  if (remote && !config.remote.empty()) remote->LoadObject(config.remote, config.name);
  // BALANCE_REMOTE="key=value;key=value" plays with those remote values on top (a quick trial).
  if (const char* env = std::getenv("BALANCE_REMOTE"); env && remote) {
    const std::string all = env;
    // Splits at semicolons and then at the first equals sign, so a value may itself contain one. A
    // piece without an equals sign is skipped.
    for (size_t at = 0; at < all.size();) {
      size_t end = all.find(';', at);
      if (end == std::string::npos) end = all.size();
      const std::string kv = all.substr(at, end - at);
      if (const size_t eq = kv.find('='); eq != std::string::npos) remote->Set(kv.substr(0, eq), kv.substr(eq + 1));
      at = end + 1;
    }
  }
  PlayerPrefs::Open(services->dataDir());
  // The stored counter is zero-based while play.level starts at 1. These values are set before the
  // scene loads, so that it starts with them.
  PlayerPrefs::SetInt("LevelCounter", play.level - 1);
  PlayerPrefs::SetInt("upgrade0_level", play.strength);
  PlayerPrefs::SetInt("upgrade1_level", play.chain);
  PlayerPrefs::SetInt("Fail_Counter", streak.fail);
  PlayerPrefs::SetInt("Pass_Counter", streak.pass);
  PlayerPrefs::SetInt("Chain_Bonus_Value", streak.bonus);
  // Seeding before the load lets the scene's own random draws repeat for the same seed.
  Random::InitState(play.seed);
  GameScene::Register();
  SceneManager::LoadSceneNow(GameScene::kGameScene);
  for (int i = 0; i < 3; ++i) Engine::Tick(kFrame);
  services->services().DrainCalls();  // the level's start events

  // These defaults already describe a time-out, so leaving the loop by the clock or the frame
  // limit needs no further assignment.
  play.result = PlayResult::Lost;
  play.kind = PlayKind::Timeout;
  play.multiplier = 1;
  float start = -1.f, decided = -1.f;
  const bool trace = play.level == o_.traceLevel;
  bot.Reset();
  if (GameManager::Instance) {
    GameManager::Instance->StartGame();
    for (int f = 0; f < kMaxFrames; ++f) {
      TractionFightManager* m = TractionFightManager::Instance.get();
      const float now = static_cast<float>(Time::unscaledTime);
      if (m && m->isTractionStarted && start < 0.f) {
        // Taken once, on the first frame that sees the pull started; both the clock and the
        // recorded resistance date from here.
        start = now;
        if (const ChainRope* r = m->mainChain()) play.chainResistance = r->tearResistance();
      }
      BalanceBot::View v;
      v.frame = f;
      v.pullSeconds = start < 0.f ? -1.f : now - start;
      const TractionSystemController* pc = m ? m->activePlayerTractionSystem.get() : nullptr;
      if (m) {
        v.warningShown = m->isWarningIconShown();
        if (const ChainRope* r = m->mainChain()) {
          v.chainForce = r->currentForceOnChain();
          v.chainResistance = r->tearResistance();
        }
        // The player's load reached the finish: the match is won, the bonus stage may follow.
        if (decided < 0.f && start >= 0.f && (m->isBonusStageStarted || m->finishPassedByPlayer)) decided = now;
      }
      if (v.pullSeconds >= kTimeout) break;
      v.meterShown = pc && pc->playerBonusController && pc->playerBonusController->gameObject()->activeInHierarchy();
      // The bot judges the state left by the previous tick, and its answer is set before this tick
      // so that the game reads it in the same frame.
      const bool hold = bot.Hold(v);
      TouchInput::SetPointer(hold);
      Engine::Tick(kFrame);
      // Fetched again because the tick may have replaced or removed the manager.
      m = TractionFightManager::Instance.get();
      if (trace && m && start >= 0.f && (f % 6 == 0 || o_.traceAll))
        Trace(m, static_cast<float>(Time::unscaledTime) - start, hold);
      // Read before the checks below can leave the loop, so the frame that tears the chain still
      // counts towards the peak.
      if (m)
        if (const ChainRope* r = m->mainChain()) play.peakTension = std::max(play.peakTension, r->peakForceOnChain());
      const TractionSystemController* p = m ? m->activePlayerTractionSystem.get() : nullptr;
      // Comes before the other endings, so a torn chain is recorded as a tear without looking at
      // the sent events.
      if (p && p->isTeared) {
        play.kind = PlayKind::Tear;
        break;
      }
      if (GameManager::Instance && GameManager::Instance->_isGameFinished) {
        play.result = PlayResult::Won;
        play.kind = PlayKind::Finish;
        play.multiplier = m ? m->bonusMultiplierOnLevelEnd : 1;
        break;
      }
      if (GameManager::Instance && !GameManager::Instance->isPlaying && m && m->isTractionStarted) {
        play.kind = FailureKind(services->services());
        break;
      }
    }
  }
  const float end = static_cast<float>(Time::unscaledTime);
  play.levelSeconds = start < 0.f ? 0.f : end - start;
  // With the pull at 4 s, the finish at 34 s and the result at 41 s, the match took 30 s and the
  // level 37 s. Without a decided moment both run to the end.
  play.matchSeconds = start < 0.f ? 0.f : (decided >= 0.f ? decided : end) - start;
  // The streak has to be read back before the prefs are closed, as the next play starts from it.
  streak.fail = PlayerPrefs::GetInt("Fail_Counter", 0);
  streak.pass = PlayerPrefs::GetInt("Pass_Counter", 0);
  streak.bonus = PlayerPrefs::GetInt("Chain_Bonus_Value", 0);
  Engine::Reset();
  ServiceLinks::Clear();
  PlayerPrefs::Close();
}

std::vector<Play> BalanceRunner::Run(const Config& config, BalanceBot::Kind kind, const LevelDone& done) {
  std::vector<Play> plays;
  BalanceBot bot(kind);
  for (int r = 0; r < o_.runs; ++r) {
    // Coins and upgrades carry over from level to level and start afresh with each run.
    int coins = 0, strength = o_.startStrength, chain = o_.startChain;
    Streak streak;
    for (int lvl = o_.first; lvl < o_.first + o_.levels; ++lvl) {
      if (IsBossLevel(lvl)) continue;
      for (int attempt = 0; attempt < o_.retry; ++attempt) {
        // Before a level the run spends its coins, the cheaper upgrade first (strength on a tie).
        while (o_.buyUpgrades) {
          // Prices are looked up again on each pass because a purchase raises a level. With 100
          // coins and prices of 60 and 80, strength is bought and 40 coins remain for the next
          // pass.
          const int ps = Price(strength), pc = Price(chain);
          if (ps <= pc && ps <= coins && strength < 20) coins -= ps, ++strength;
          else if (pc <= coins && chain < 20) coins -= pc, ++chain;
          else break;
        }
        Play play;
        play.config = config.name;
        play.bot = bot.name();
        play.run = r;
        play.level = lvl;
        play.attempt = attempt;
        // Run 2, level 7, attempt 1 gives 1000 + 194 + 7 + 7919 = 9120. Bot and configuration are
        // left out, so they are compared on equal seeds.
        play.seed = static_cast<uint32_t>(1000 + 97 * r + lvl + 7919 * attempt);
        play.coinsBefore = coins;
        play.strength = strength;
        play.chain = chain;
        PlayLevel(config, bot, play, streak);
        LevelRewards::SuccessInput in;
        in.successEarningVal = kSuccessEarning;
        in.tmpActiveLevel = lvl - 1;
        // Flat pay takes the bonus out of the coins only; the play still records the multiplier
        // reached.
        in.bonusLineMultiplier = o_.flatPay ? 1 : play.multiplier;
        coins += play.result == PlayResult::Won ? LevelRewards::SuccessReward(in)
                                                : LevelRewards::FailReward(kFailEarning, lvl - 1);
        play.coinsAfter = coins;
        plays.push_back(play);
        // A win ends the attempts; after a loss the consolation coins can be spent before the next
        // one.
        if (play.result == PlayResult::Won) break;
      }
      if (done) done(static_cast<int>(plays.size()));
    }
  }
  return plays;
}
