/*
 * Takes a level from set-up to result: it loads saved progress and remote settings, places cameras
 * and finish lines, chooses the visible menus, and then handles start, win, loss and streaks.
 * Awake restores preferences and publishes Instance, and Start picks the level and applies the
 * settings in numbered steps that build on each other. StartGame opens play; FinishGame or
 * GameOver ends it. activeLevel is the player's zero-based progress, while tmpActiveLevel selects
 * the content and can differ from it. RemoteConfigManager may be absent, so its pointer is tested
 * before use.
 */
#include "game/core/GameManager.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/core/CustomGameEventsManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/economy/GarageSystem.h"
#include "game/economy/ThemeController.h"
#include "game/economy/UpgradeSystem.h"
#include "game/levels/BossFightManager.h"
#include "game/levels/ToyCarLevelEndManager.h"
#include "game/match/cameras/CameraController.h"
#include "game/match/cameras/ObjectTracker.h"
#include "game/match/TractionFightManager.h"
#include "game/modes/SpecialLevelController.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/GameServices.h"
#include "game/services/ServiceLinks.h"
#include "game/services/TavikGamesManager.h"
#include "game/ui/UIManager.h"

using namespace engine;
using TavikGames::EventTypes;
using TavikGames::VibrateTypes;

namespace {
constexpr float kQuietPeriodSeconds = 10.f;
constexpr float kChestPanelDelay = 0.75f;
constexpr float kGetAdsDelay = 1.f;
constexpr float kFirstLevelCameraPullBack = 15.08f;
// Seconds, paired by index with kPlayTimeEvents: 300 belongs to the 5 minute event.
constexpr int kPlayTimeMilestones[4] = {300, 600, 900, 1200};
const char* const kPlayTimeEvents[4] = {"5 Minutes Spent in Game", "10 Minutes Spent in Game",
                                        "15 Minutes Spent in Game", "20 Minutes Spent in Game"};
const Vector3 kStartButtonTextHidden{0.f, -300.f, 0.f};

// Null while no RemoteConfigManager exists, so test the result before using it.
RemoteConfigManager* Rc() { return RemoteConfigManager::Instance.get(); }

// Reads one list entry as a number. A missing or malformed entry gives 0 and a warning, but a
// valid number is returned as it is, so callers that use it as an index still have to check its
// range.
int IndexOrZero(const std::vector<std::string>& items, size_t i, const char* what) {
  if (i >= items.size()) {
    Debug::LogWarning(std::string(what) + ": entry " + std::to_string(i) + " missing; using 0");
    return 0;
  }
  if (auto v = RemoteConfigManager::ParseInt(items[i])) return *v;
  Debug::LogWarning(std::string(what) + ": entry \"" + items[i] + "\" is not a number; using 0");
  return 0;
}
}  // namespace

const char* GameManager::MapTypeName(MapTypes t) {
  switch (t) {
    case MapTypes::None:
      return "None";
    case MapTypes::City:
      return "City";
    case MapTypes::Desert:
      return "Desert";
    case MapTypes::Bridge:
      return "Bridge";
    case MapTypes::Winter:
      return "Winter";
    case MapTypes::Forest:
      return "Forest";
    case MapTypes::Railway:
      return "Railway";
    case MapTypes::Hollywood:
      return "Hollywood";
    case MapTypes::Funfair:
      return "Funfair";
    case MapTypes::Japan:
      return "Japan";
  }
  // Reached only by a value outside the listed cases, such as an integer cast to the enum.
  return "None";
}

// ---- helpers ----

void GameManager::SetShown(const Ref<GameObject>& go, bool on) {
  // Ignores an empty reference, so callers can pass scene objects that were not assigned.
  if (go) go->SetActive(on);
}

Transform* GameManager::Tr(const Ref<GameObject>& go) { return go ? go->transform() : nullptr; }

// Tells whether level n, counted from 1, is on a schedule. Start 5 with rate 3 gives 5, 8, 11 and
// so on; rate 0 gives the start level alone, and rate -1 every level from the start on. Handling 0
// early also keeps it out of the modulo below.
bool GameManager::IsPeriodicLevel(int n, int start, int rate) {
  if (n < start) return false;
  if (rate == 0) return n == start;
  if (rate == -1) return true;
  if (rate < 0) return false;  // no schedule for other negative rates
  return (n - start) % rate == 0;
}

bool GameManager::IsSpecialActive() {
  return SpecialLevelController::instance && SpecialLevelController::instance->isSpecialActive;
}

bool GameManager::IsRunnerMode() { return Rc() && Rc()->isRunnerModeEnabled; }

bool GameManager::IsBattleEventMode() {
  return CustomGameEventsManager::Instance && CustomGameEventsManager::Instance->GetEventMode();
}

// tmpActiveLevel counts from 0, so the values 4, 9 and 14 are boss levels. During a special level
// isSpecial_3 alone decides, and runner or battle event mode rules a regular boss level out.
bool GameManager::IsBossLevelTest() const {
  const bool special = IsSpecialActive();
  if (special) return SpecialLevelController::instance->isSpecial_3;
  return !IsRunnerMode() && !IsBattleEventMode() && (tmpActiveLevel + 1) % 5 == 0;
}

bool GameManager::BossFightRuns() const { return IsBossLevelTest(); }

// Decides whether a result counts towards the streaks. It uses the player's real progress, not
// tmpActiveLevel, and leaves out every fifth level: with a start level of 3, levels 3, 4, 6, 7, 8,
// 9 and 11 count.
bool GameManager::StreakCondition() const {
  const RemoteConfigManager* rc = Rc();
  if (!rc || !rc->chainConsecutivePassFailMode) return false;
  const int n = activeLevel + 1;
  return n >= rc->consecutiveModeStartLevel && n % 5 != 0 && !IsSpecialActive();
}

// Gives the event name for a milestone level, counted from 1. Other levels get an empty string,
// which FinishGame takes as nothing to log.
std::string GameManager::CompletionAppEvent(int level) {
  static const int levels[] = {5, 10, 15, 20, 30, 40, 50, 60, 70, 80, 90, 100, 120, 150};
  for (int l : levels)
    if (l == level) return "Level " + std::to_string(level) + " Completed";
  return {};
}

// ---- wake ----

void GameManager::ApplyFirstRunDefaults() {
  const RemoteConfigManager* rc = Rc();
  const bool levelEnd = rc && rc->isLevelEndActive && rc->isLevelEndTutorialActive;
  const bool scenario2 = levelEnd && rc->levelEndTutorialSenarioIndex == 2;
  activeLevel = PrefKeys::LevelCounter.Get();
  // The level counter doubles as the mark of an earlier run: while the key is missing, the
  // starting gold, sound and vibration are written; afterwards the player's own values stay.
  if (!PrefKeys::LevelCounter.Exists()) {
    PrefKeys::LevelCounter.Set(0);
    PrefKeys::GoldCounter.Set(scenario2 ? 100 : 0);
    PrefKeys::Sound.Set(1);
    PrefKeys::Vibration.Set(1);
    PrefKeys::LastUnlockLevel.Set(1);
    PlayerPrefs::Save();
  } else if (activeLevel == 0 && levelEnd) {
    // A returning player still on the first level may hold starting gold from another tutorial
    // setting. Only the exact amounts 0 and 100 are switched; any other balance is left alone.
    const int gold = PrefKeys::GoldCounter.Get();
    if (scenario2 && gold == 0) PrefKeys::GoldCounter.Set(100);
    if (!scenario2 && gold == 100) PrefKeys::GoldCounter.Set(0);
  }
}

void GameManager::Awake() {
  ApplyFirstRunDefaults();
  isPlayerWon = 0;
  RemoteConfigManager::ApplyQualitySelection();
  Debug::SetEnabled(false);
  // Hidden here so that Start can turn on just the manager that fits the level.
  SetShown(tractionRaceManager, false);
  if (!IsRunnerMode()) SetShown(bossManager, false);
  Instance = this;
  // The hook can be called after this object is gone, so it tests Instance and answers 0 without
  // one.
  ServiceLinks::activeLevel = [] { return Instance ? Instance->activeLevel : 0; };
  // LevelPlayTimer is static, so this hook needs no instance and OnDestroy can leave it in place.
  ServiceLinks::resetLevelPlayTimer = [] { GameManager::LevelPlayTimer = 0.f; };
  if (auto* appEvents = GameServices::Get().appEvents.get()) appEvents->Initialize();
  // The streak state is restored from preferences, so a streak carries on across scene loads and
  // restarts.
  _failCounter = PrefKeys::FailCounter.Get();
  _passCounter = PrefKeys::PassCounter.Get();
  _currentChainBonus = PrefKeys::ChainBonusValue.Get();
}

void GameManager::OnDestroy() {
  // Awake of a newer manager may already have taken over Instance. Only the current holder clears
  // it and the hook, so destroying an older manager does not cut off its successor.
  if (Instance.get() == this) {
    Instance = nullptr;
    ServiceLinks::activeLevel = nullptr;
  }
}

void GameManager::OnApplicationQuit() {
  // The play time milestones are measured on this timer, so a new session starts from zero.
  if (_gameStatus) _gameStatus->gameTimer = 0.f;
}

// ---- first frame ----

void GameManager::ReadOwnRemoteValues() {
  const platform::IRemoteConfig* remote = GameServices::Get().remoteConfig.get();
  // An absent key leaves the field as it was, so the value it already holds serves as the default.
  auto text = [&](const char* key, std::string& field) {
    if (!remote) return;
    if (auto v = remote->Get(key)) field = *v;
  };
  auto integer = [&](const char* key, int& field) {
    if (!remote) return;
    // The raw text is fetched first to tell an absent key, which is skipped quietly, from a
    // malformed one, which gets a warning.
    auto raw = remote->Get(key);
    if (!raw) return;
    if (auto v = remote->GetInt(key)) {
      field = *v;
    } else {
      Debug::LogWarning(std::string("Remote value of \"") + key + "\" is not an integer; keeping " +
                        std::to_string(field));
    }
  };
  // 1-3: chain tables, upgrade multipliers, earnings.
  text("v0.6_Chain_Default_Resistance_10", tearResistanceRemote_10);
  text("v0.6_Chain_Default_Resistance_20", tearResistanceRemote_20);
  text("v0.6_Chain_Default_Resistance_30", tearResistanceRemote_30);
  text("v0.6_Chain_Default_Resistance_40", tearResistanceRemote_40);
  text("v0.6_Chain_Default_Resistance_50", tearResistanceRemote_50);
  text("Strength_Upgrade_Multiplier", strengthRemoteVal);
  text("Chain_Upgrade_MultiplierNew", chainRemoteVal);
  text("Earning_Upgrade_Multiplier", earnRemoteVal);
  text("Progression_UI_State", progressionUIState);
  integer("Success_Earning_Value", successEarningVal);
  integer("Fail_Earning_Value", failEarningVal);
  // 4: the upgrade prices.
  std::string prices = remote ? remote->Get("Upgrade_Prices", "") : std::string();
  if (UpgradeSystem::instance) UpgradeSystem::instance->SetDefaults(prices);
  // 5: AI difficulty.
  if (const RemoteConfigManager* rc = Rc()) {
    const auto items = RemoteConfigManager::SplitList(rc->aiDifficultyValues);
    // Each list entry covers ten levels: tmpActiveLevel 0 to 8 uses entry 0, and 9 to 18 uses
    // entry 1.
    size_t i = static_cast<size_t>(std::max(0, (tmpActiveLevel + 1) / 10));
    // Levels beyond the list go back to the first entry, not the last. With an empty list
    // IndexOrZero warns and stores 0.
    if (i >= items.size()) i = 0;
    PrefKeys::AIDifLevel.Set(IndexOrZero(items, i, "AI_Difficulty_Values"));
  }
  // 6: boss difficulty.
  if (remote) {
    if (auto raw = remote->Get("AI_Level_Boss")) {
      if (auto v = remote->GetFloat("AI_Level_Boss")) {
        PrefKeys::AIDifLevelBoss.Set(*v);
      } else {
        Debug::LogWarning("Remote value of \"AI_Level_Boss\" is not a number; \"AI_DifLevel_Boss\" unchanged");
      }
    }
  }
  // 7: cameras and the boss finish distance.
  text("Camera_Values", camRemoteVal);
  text("v0.6_Finish_Distance", remoteFinishDistance);
  text("v0.6_Boss_Finish_Distance", remoteBossFinishDistance);
  // 8: the finish line.
  if (const RemoteConfigManager* rc = Rc()) {
    _finishDistanceArray = RemoteConfigManager::SplitList(rc->finishDistanceValues);
    if (!rc->isRunnerModeEnabled) {
      // Five levels share an entry: tmpActiveLevel 0 to 3 uses entry 0, and 4 to 8 uses entry 1.
      const int i = std::max(0, (tmpActiveLevel + 1) / 5);
      // Past the end: entry 6; a short or malformed list: the last usable entry, else the midpoint.
      std::optional<int> d;
      auto entry = [&](int k) -> std::optional<int> {
        if (k < 0 || k >= static_cast<int>(_finishDistanceArray.size())) return std::nullopt;
        return RemoteConfigManager::ParseInt(_finishDistanceArray[static_cast<size_t>(k)]);
      };
      const bool past = i >= static_cast<int>(_finishDistanceArray.size());
      d = entry(past ? 6 : i);
      if (!d) {
        // Walks down from the wanted entry to the nearest one that parses. With three entries and
        // i = 5, entry 6 is tried first and is missing, so the search begins at index 2. An empty
        // list starts at -1, skips the loop and leaves d empty.
        for (int k = std::min(past ? 6 : i, static_cast<int>(_finishDistanceArray.size()) - 1); k >= 0 && !d; --k)
          d = entry(k);
        Debug::LogWarning("Finish_Distance_Values \"" + rc->finishDistanceValues + "\" has no usable entry " +
                          std::to_string(past ? 6 : i) + "; using " + (d ? std::to_string(*d) : "the midpoint"));
      }
      if (tractionFinishLine && tractionFinishLineMinTr && tractionFinishLineMaxTr) {
        const float lo = tractionFinishLineMinTr->transform()->position().z;
        const float hi = tractionFinishLineMaxTr->transform()->position().z;
        // The two anchors bound the line whatever the remote value says: with lo = 20 and hi = 60,
        // a value of 75 ends at 60, and no value at all gives 40. Only z changes.
        const float z = d ? Mathf::Clamp(static_cast<float>(*d), lo, hi) : (lo + hi) * 0.5f;
        Vector3 p = tractionFinishLine->transform()->position();
        p.z = z;
        tractionFinishLine->transform()->SetPosition(p);
      }
    }
    if (tmpActiveLevel == 0 && tractionCamTs.size() > 8 && tractionCamTs[8]) {
      // Moves anchor 8 itself, so a tracker sent there during the first level uses the pulled-back
      // place. Lists with fewer than nine anchors are skipped.
      Transform* t = tractionCamTs[8]->transform();
      t->SetPosition(t->position() - Vector3::forward() * kFirstLevelCameraPullBack);
    }
    // 9: the first level's highlight.
    if (activeLevel == 0 && UIManager::Instance) SetShown(UIManager::Instance->highlightBG, rc->tutorialHighlight);
    // 10: the first boss level's finish line.
    if (activeLevel == 4 && !rc->isRunnerModeEnabled && bossFinishLine && bossFinishLineMin && bossFinishLineMax) {
      // activeLevel 4 is the fifth level. Text that is not a number leaves 0, which the clamp then
      // pulls between the anchors: with lo = 30 and hi = 80 the line ends at 30. The text itself
      // was read in step 7.
      int d = 0;
      if (auto v = RemoteConfigManager::ParseInt(remoteBossFinishDistance)) {
        d = *v;
      } else {
        Debug::LogWarning("v0.6_Boss_Finish_Distance \"" + remoteBossFinishDistance +
                          "\" is not a number; using the nearest anchor");
      }
      const float lo = bossFinishLineMin->transform()->position().z;
      const float hi = bossFinishLineMax->transform()->position().z;
      Vector3 p = bossFinishLine->transform()->position();
      p.z = Mathf::Clamp(static_cast<float>(d), lo, hi);
      bossFinishLine->transform()->SetPosition(p);
    }
  }
}

// Sets up the level's key or chest, depending on chestSystemType: type 2 spawns a key on the
// listed levels, type 1 marks periodic chest levels. Other types do nothing.
void GameManager::RunChestAndKeyCheck() {
  const RemoteConfigManager* rc = Rc();
  if (!rc) return;
  if (rc->chestSystemType == 2) {
    const int n = tmpActiveLevel + 1;
    for (const std::string& entry : RemoteConfigManager::SplitList(rc->chestKeyLevels)) {
      auto v = RemoteConfigManager::ParseInt(entry);
      if (!v || *v != n) continue;
      // Read under the number the key writes when it is gathered ("07" and "7" are one level).
      if (PrefKeys::KeyStatus(n).Get() == 0 && keyTemplate) {
        spawnedKey = Instantiate(keyTemplate);
        if (spawnedKey && IsRunnerMode()) {
          Vector3 p = spawnedKey->transform()->position();
          // In runner mode the key is centred sideways and keeps its height and distance.
          p.x = 0.f;
          spawnedKey->transform()->SetPosition(p);
        }
      }
      // Stops at the first match, so a list that names the level twice, as in "7,07", still spawns
      // one key.
      return;
    }
  } else if (rc->chestSystemType == 1) {
    const int n = tmpActiveLevel + 1;
    if (n >= rc->chestSystemStartLevel)
      isChestLevel = IsPeriodicLevel(n, rc->chestSystemStartLevel, rc->chestSystemRate);
    if (isChestLevel) {
      // A chest level offers no upgrades, garage or map before it starts.
      SetShown(upgradeUIObject, false);
      SetShown(garageButton, false);
      SetShown(mapButton, false);
    }
  }
}

// Shows the progression displays for one layout type and sets isSpecialOfferOpen with it. Start
// passes 0 when there is no remote configuration, which lands in the default case and hides them.
void GameManager::RunProgressionMapSelector(int type) {
  const RemoteConfigManager* rc = Rc();
  const bool runner = IsRunnerMode();
  const bool battle = rc && rc->isBattleEventActive;
  switch (type) {
    case 1:
      // In runner mode the map is left in its present state here, not hidden.
      if (!runner) SetShown(mapProgression, true);
      SetShown(mapButton, !battle && !runner);
      SetShown(uiProgression, false);
      SetShown(uiEnvProgression, false);
      SetShown(levelEndUiMap, false);
      isSpecialOfferOpen = true;
      break;
    case 2:
      SetShown(mapProgression, false);
      SetShown(mapButton, false);
      SetShown(uiProgression, true);
      SetShown(uiEnvProgression, false);
      SetShown(levelEndUiMap, true);
      isSpecialOfferOpen = false;
      break;
    case 3:
      SetShown(mapProgression, false);
      SetShown(mapButton, false);
      SetShown(uiProgression, false);
      SetShown(uiEnvProgression, true);
      SetShown(levelEndUiMap, false);
      isSpecialOfferOpen = true;
      break;
    case 4:
      SetShown(mapProgression, true);
      SetShown(mapButton, true);
      SetShown(uiProgression, true);
      SetShown(uiEnvProgression, true);
      SetShown(levelEndUiMap, true);
      isSpecialOfferOpen = true;
      break;
    default:
      SetShown(mapProgression, false);
      SetShown(mapButton, false);
      SetShown(uiProgression, false);
      SetShown(uiEnvProgression, false);
      SetShown(levelEndUiMap, false);
      isSpecialOfferOpen = false;
      break;
  }
}

void GameManager::CloseDefaultUI() {
  // Start also calls this when an event forbids the default menus, so the first level is tested
  // again before its tutorial texts are shown.
  if (activeLevel == 0 && !IsRunnerMode()) {
    SetShown(groundTextTutorials, true);
    SetShown(_moneyPanel, false);
  }
  SetShown(dailyRewardObject, false);
  SetShown(upgradeUIObject, false);
  SetShown(garageButton, false);
  SetShown(mapButton, false);
  SetShown(uiProgression, false);
  SetShown(uiEnvProgression, false);
  SetShown(challangesButton, false);
  // The text is moved down by its local position and not switched off, so the object stays active.
  if (startButtonText) startButtonText->transform()->SetLocalPosition(kStartButtonTextHidden);
}

void GameManager::CloseUIForAutoNextLevel() {
  SetShown(dailyRewardObject, false);
  SetShown(upgradeUIObject, false);
  SetShown(garageButton, false);
  SetShown(mapButton, false);
  SetShown(uiProgression, false);
  SetShown(uiEnvProgression, false);
  SetShown(challangesButton, false);
  SetShown(_valentinesDayButtonObject, false);
  if (startButtonText) startButtonText->transform()->SetLocalPosition(kStartButtonTextHidden);
  // _isShopLanded comes from RunShopLandingCheck, which Start runs just before this, so the gold
  // panel stays visible when the shop has opened by itself.
  SetShown(_moneyPanel, _isShopLanded);
  SetShown(_moneyPanelInUpgradeScreen, false);
}

void GameManager::RunShopLandingCheck() {
  const RemoteConfigManager* rc = Rc();
  if (!rc || !rc->isShopLandingActive) return;
  if (PrefKeys::LoadingPanel.Get() == 0) return;
  // The mark is stored per level, so the shop opens by itself at most once for a level, even when
  // that level is played again.
  const PrefKeys::Int landed = PrefKeys::ShopLanded(activeLevel);
  if (landed.Get() != 0) return;
  const int n = activeLevel + 1;
  if (!IsPeriodicLevel(n, rc->shopLandingStartLevel, rc->shopLandingLevelRate)) return;
  OpenGarageUI(0);
  _isShopLanded = true;
  landed.Set(1);
  // With AutoLevel at 0, the last step of Start does not hide the menus again right after the shop
  // has opened.
  if (rc->isShopLandToMain) PrefKeys::AutoLevel.Set(0);
}

void GameManager::Start() {
  const RemoteConfigManager* rc = Rc();
  // 1.
  keepScreenOn = true;
  if (fpsDisplay) fpsDisplay->SetActive(rc && rc->isFpsDisplay);
  if (!(rc && rc->is_daily_reward_active)) SetShown(dailyRewardObject, false);
  // 2. Level counter and design index.
  activeLevel = customLevel ? customLevelNum - 1 : PrefKeys::LevelCounter.Get();
  tmpActiveLevel = activeLevel;
  if (activeLevel >= maxAddedLevelCounter) {
    if (maxRandomLevelPoint > minRandomLevelPoint) {
      // Past the last designed level the content is drawn at random, while activeLevel goes on
      // counting, so the level number shown to the player keeps rising.
      tmpActiveLevel = Random::Range(minRandomLevelPoint, maxRandomLevelPoint);
    } else {
      Debug::LogWarning("Random level range is empty; using its lower end");
      tmpActiveLevel = minRandomLevelPoint;
    }
  }
  // 3.
  ReadOwnRemoteValues();
  // 4.
  if (!IsBattleEventMode()) RunChestAndKeyCheck();
  // 5.
  if (SpecialLevelController::instance) SpecialLevelController::instance->SetSpecialLevelSettings();
  // 6.
  RunProgressionMapSelector(rc ? rc->progressionMapType : 0);
  // 7.
  OnGameUi.Invoke(tmpActiveLevel);
  // 8.
  camTsIndex = RemoteConfigManager::SplitList(camRemoteVal);
  // Entry 0 of Camera_Values sets the resting place here; StartGame reads entry 1 for a traction
  // level and entry 2 for a boss. The list comes from camRemoteVal, so it must be split after
  // ReadOwnRemoteValues.
  const bool restAtFirstAnchor = !camTsIndex.empty() && camTsIndex[0] == "0";
  // 9.
  if (BossFightRuns()) {
    isBossLevel = true;
    SetShown(bossManager, true);
    if (bossTracker) {
      // An empty anchor list falls back to the fixed start object.
      GameObject* anchor = restAtFirstAnchor && !bossCamTs.empty() ? bossCamTs[0].get() : camStartBossT.get();
      bossTracker->SetDefaultPlacement(anchor);
    }
  } else {
    isBossLevel = IsBossLevelTest();
    SetShown(tractionRaceManager, true);
    if (!IsRunnerMode() && tractionTracker) {
      GameObject* anchor =
          restAtFirstAnchor && !tractionCamTs.empty() ? tractionCamTs[0].get() : camStartTractionT.get();
      tractionTracker->SetDefaultPlacement(anchor);
    }
  }
  // 10.
  const bool uiAllowed = !CustomGameEventsManager::Instance || CustomGameEventsManager::Instance->CheckUIConditions();
  // Without an events manager the default menus count as allowed.
  if (activeLevel == 0 || !uiAllowed) {
    CloseDefaultUI();
  } else if (!(rc && rc->challengeLevelStatus)) {
    SetShown(challangesButton, false);
  }
  // 11.
  if (!IsSpecialActive()) {
    // This comes after the finish line and cameras were placed, so the new index affects the theme
    // below and later reads of tmpActiveLevel, not those placements.
    if (CheckValentinesDay() && ToyCarLevelEndManager::Instance)
      tmpActiveLevel = ToyCarLevelEndManager::Instance->GetMapIndex();
    if (!IsBattleEventMode() && themeC) themeC->SetTheme(tmpActiveLevel);
  }
  // 12.
  if (UIManager* ui = UIManager::Instance.get()) {
    if (IsSpecialActive() || IsBattleEventMode()) SetShown(ui->levelCounterText, false);
    // Shows the player's progress, not the index of reused content.
    ui->SetLevelCounter(activeLevel + 1);
  }
  // 13.
  RunShopLandingCheck();
  // 14.
  if (rc && rc->isLowUpgradeLevelSystem && PrefKeys::AutoLevel.Get() == 1) CloseUIForAutoNextLevel();
}

// ---- every frame ----

void GameManager::Update() {
  LevelPlayTimer += Time::deltaTime;
  if (_gameStatus) {
    _gameStatus->gameTimer += Time::deltaTime;
    CheckPlayTimeMilestones();
  }
}

void GameManager::CheckPlayTimeMilestones() {
  if (_isQuietPeriod) return;
  // The cut-off value stays equal to a milestone for a whole second, so 300.0 and 300.9 both give
  // 300 over many frames.
  const int seconds = static_cast<int>(_gameStatus->gameTimer);
  for (int i = 0; i < 4; ++i) {
    if (seconds != kPlayTimeMilestones[i]) continue;
    if (auto* appEvents = GameServices::Get().appEvents.get()) appEvents->LogEvent(kPlayTimeEvents[i]);
    // Ten quiet seconds outlast that one matching second, so passing a milestone logs its event
    // once instead of every frame.
    _isQuietPeriod = true;
    Invoke([this] { _isQuietPeriod = false; }, kQuietPeriodSeconds);
    return;
  }
}

// ---- start ----

void GameManager::StartGame() {
  const RemoteConfigManager* rc = Rc();
  UIManager* ui = UIManager::Instance.get();
  // 1.
  if (IsRunnerMode() && CameraController::Instance) CameraController::Instance->ChangeCamera(1);
  // 2.
  if (ui && ui->levelCounterText && gamePanel) ui->levelCounterText->transform()->SetParent(gamePanel->transform());
  // 3.
  if (activeLevel > 0 && rc && rc->isLowUpgradeLevelSystem) PrefKeys::AutoLevel.Set(IsSpecialActive() ? 0 : 1);
  // 4.
  SetShown(garage, false);
  // For the first level's tutorial the strength button moves to its own parent before play starts.
  if (activeLevel == 0 && rc && rc->isLevelEndActive && rc->isLevelEndTutorialActive && UpgradeSystem::instance)
    UpgradeSystem::instance->UpdateStrengthButtonToCustomPanel(_levelEndStrengthButtonParent.get());
  // 5.
  isPlaying = true;
  if (ui) ui->LevelStart();
  // 6.
  if (IsBossLevelTest() && ui) {
    // The boss label takes the place of the level number.
    SetShown(ui->levelCounterText, false);
    SetShown(ui->bossLevelText, true);
  }
  if (BossFightRuns()) {
    const int k = camTsIndex.size() > 2 ? IndexOrZero(camTsIndex, 2, "Camera_Values") : 0;
    // An index without an anchor leaves the boss camera where it is; the traction branch below
    // falls back to anchor 0 instead.
    if (bossTracker && k >= 0 && k < static_cast<int>(bossCamTs.size())) bossTracker->GoToStartPos(bossCamTs[k].get());
  } else {
    if (isChestLevel) {
      if (ui) {
        SetShown(ui->levelCounterText, false);
        SetShown(ui->chestLevelText, true);
      }
    } else if (IsSpecialActive()) {
      if (ui) SetShown(ui->levelCounterText, false);
    } else if (ui && !IsBossLevelTest()) {
      ui->SetLevelCounter(activeLevel + 1);
    }
    if (!IsRunnerMode()) {
      const TractionFightManager* tfm = TractionFightManager::Instance.get();
      int k = 0;
      // Gate and wrecking ball levels use fixed anchors that override Camera_Values. If both flags
      // are set, the gate wins.
      if (tfm && tfm->isGateSharedLevel) {
        k = 4;
      } else if (tfm && tfm->isWreckingBallLevel) {
        k = 3;
      } else {
        k = camTsIndex.size() > 1 ? IndexOrZero(camTsIndex, 1, "Camera_Values") : 0;
      }
      // Checked after the choice because both the remote index and the fixed 3 and 4 can lie
      // beyond the scene's anchor list.
      if (k < 0 || k >= static_cast<int>(tractionCamTs.size())) {
        Debug::LogWarning("Camera anchor " + std::to_string(k) + " does not exist; using anchor 0");
        k = 0;
      }
      // With no anchors at all, k is 0 but must not be used, hence the second test.
      if (tractionTracker && !tractionCamTs.empty()) tractionTracker->GoToStartPos(tractionCamTs[k].get());
    }
    if (!IsBossLevelTest()) OnStart.Invoke();
  }
  // 7.
  TavikGamesManager::vibrationType(VibrateTypes::Rigid);
  TavikGamesManager::gameStateEvent(EventTypes::Start, activeLevel + 1);
  // 8.
  PrefKeys::CollectedBonusGold.Set(0);
  // 9.
  if (activeLevel > 0 && activeLevel <= 50 && activeLevel % 10 == 0) {
    // Only activeLevel 10, 20, 30, 40 and 50 get here. 10 uses token 0 and 50 uses token 4, so the
    // upper bound of 50 also bounds the index.
    if (auto* attribution = GameServices::Get().attribution.get())
      attribution->TrackEvent(kAttributionTokens[activeLevel / 10 - 1]);
  }
}

void GameManager::StartGameSystem() {
  // Starts the fight itself, which StartGame does not do. The choice uses the same test as
  // StartGame's camera choice.
  if (BossFightRuns()) {
    if (BossFightManager::Instance) BossFightManager::Instance->StartBossSystem();
  } else if (TractionFightManager::Instance) {
    TractionFightManager::Instance->StartTractionSystem();
  }
}

// ---- results ----

void GameManager::FinishGame() {
  // The flag is set before listeners run, so a second finish, even one triggered from OnFinish,
  // cannot count the win twice.
  if (_isGameFinished) return;
  // 1.
  _isGameFinished = true;
  // 2.
  if (StreakCondition()) CountPass();
  // 3.
  OnFinish.Invoke();
  // 4.
  if (AnalyticsEvents::Instance) AnalyticsEvents::Instance->SendCompletedEvent(activeLevel + 1);
  // Uses the level number counted from 1, as the analytics call above does.
  const std::string appEvent = CompletionAppEvent(activeLevel + 1);
  if (!appEvent.empty())
    if (auto* appEvents = GameServices::Get().appEvents.get()) appEvents->LogEvent(appEvent);
  // 5.
  if (PrefKeys::IsChestAvailable.Get() == 1) {
    // The chest panel takes the place of the level end screen. The preference is cleared at once,
    // not when the panel opens, so one chest is offered once.
    Invoke([this] { OpenChestPanel(); }, kChestPanelDelay);
    PrefKeys::IsChestAvailable.Set(0);
  } else if (isPlayerWon != -1) {
    if (UIManager::Instance) UIManager::Instance->LevelEnd();
  }
  // 6.
  TavikGamesManager::vibrationType(VibrateTypes::Success);
  // 7.
  if (!IsSpecialActive()) PrefKeys::LevelCounter.Set(activeLevel + 1);
  // 8.
  TavikGamesManager::gameStateEvent(EventTypes::Complete, activeLevel + 1);
  // The level counter is already written by now, so the player's progress does not depend on the
  // ad.
  Invoke([this] { GetAds(); }, kGetAdsDelay);
  // 9.
  for (int i = 0; i < 3; ++i) PrefKeys::FreeUpgradeWReward(i).Set(0);
}

void GameManager::GameOver() {
  // isPlaying is cleared below, so further calls in the same run cannot add to the fail streak or
  // show the fail screen again.
  if (!isPlaying) return;
  if (StreakCondition()) CountFail();
  isPlaying = false;
  if (UIManager::Instance) UIManager::Instance->LevelFail();
  TavikGamesManager::vibrationType(VibrateTypes::Heavy);
  TavikGamesManager::gameStateEvent(EventTypes::Fail, activeLevel + 1);
  Invoke([this] { GetAds(); }, kGetAdsDelay);
}

// Ends the event level with the same feedback, ad and reward reset as FinishGame, but leaves the
// streaks and the level counter alone, so the player's progress does not move.
void GameManager::ValentinesDayFinish() {
  TavikGamesManager::vibrationType(VibrateTypes::Success);
  TavikGamesManager::gameStateEvent(EventTypes::Complete, activeLevel + 1);
  Invoke([this] { GetAds(); }, kGetAdsDelay);
  for (int i = 0; i < 3; ++i) PrefKeys::FreeUpgradeWReward(i).Set(0);
}

// ---- streaks ----

namespace {
// Expects a counter that was already raised, so it starts from 1. With frequency 3 the third
// result in a row is due; -1 makes every result due, and 0 or another negative number none.
// Returning early for 0 also avoids a modulo by zero.
bool StreakDue(int counter, int frequency) {
  if (frequency == 0) return false;
  if (frequency == -1) return true;
  if (frequency < 0) return false;
  return counter % frequency == 0;
}
}  // namespace

void GameManager::CountPass() {
  const RemoteConfigManager* rc = Rc();
  ++_passCounter;
  PrefKeys::PassCounter.Set(_passCounter);
  // A pass breaks the fail streak; CountFail does the same the other way round, so at most one of
  // the two counters is above zero after a result.
  _failCounter = 0;
  PrefKeys::FailCounter.Set(0);
  if (rc && StreakDue(_passCounter, rc->chainConsecutiveFrequeny)) {
    // A run of wins lowers the chain bonus. With frequency 3 and a pass value of 5, the third win
    // in a row takes a bonus of 20 to 15 and the count starts again from 0. Nothing here stops the
    // bonus from going below zero.
    _currentChainBonus -= rc->consecutivePassChainValue;
    PrefKeys::ChainBonusValue.Set(_currentChainBonus);
    _passCounter = 0;
    PrefKeys::PassCounter.Set(0);
  }
}

void GameManager::CountFail() {
  const RemoteConfigManager* rc = Rc();
  ++_failCounter;
  PrefKeys::FailCounter.Set(_failCounter);
  _passCounter = 0;
  PrefKeys::PassCounter.Set(0);
  if (rc && StreakDue(_failCounter, rc->chainConsecutiveFrequeny)) {
    // The mirror case: a run of losses raises the bonus by the fail value, which can differ from
    // the pass value.
    _currentChainBonus += rc->consecutiveFailChainValue;
    PrefKeys::ChainBonusValue.Set(_currentChainBonus);
    _failCounter = 0;
    PrefKeys::FailCounter.Set(0);
  }
}

// ---- other operations ----

void GameManager::GetAds() {
  const RemoteConfigManager* rc = Rc();
  // The setting is read when the delayed call runs, not when the level ended.
  if (rc && rc->interstitialBeforeLevelCompleted && TavikGamesManager::instance)
    TavikGamesManager::instance->ShowInterstitialAndBannerAds(TavikGames::AdvertisingTypes::Interstitial);
}

void GameManager::OpenChestPanel() { SetShown(chestLevelPanel, true); }

// Switches from the match view to the garage. The index goes only to ShopOpenEvent and does not
// affect which garage objects appear.
void GameManager::OpenGarageUI(int index) {
  const RemoteConfigManager* rc = Rc();
  SetShown(garageSystemObjects, true);
  if (rc && rc->isNewGarageSystemEnabled) {
    SetShown(newGarageSystem, true);
  } else {
    SetShown(garageSystem, true);
  }
  SetShown(upgradeUI, false);
  SetShown(tractionCamera, false);
  // In runner mode the boss camera is left untouched, as Awake does with the boss manager.
  if (!IsRunnerMode()) SetShown(bossCamera, false);
  if (GarageSystem::Instance) GarageSystem::Instance->ShopOpenEvent(index);
}

void GameManager::ForceShop() {
  // ShopLand is a one-time request: the value 1 opens the shop, and the reset at the end makes the
  // next call return here.
  if (PrefKeys::ShopLand.Get() != 1) return;
  OpenGarageUI(0);
  // Must follow OpenGarageUI, which activates the garage objects first.
  if (GarageSystem::Instance) GarageSystem::Instance->SelectClass(1);
  legendShopContentX = -250.f;
  if (_legendShopContent) {
    Vector3 p = _legendShopContent->transform()->localPosition();
    p.x = legendShopContentX;
    _legendShopContent->transform()->SetLocalPosition(p);
  }
  PrefKeys::ShopLand.Set(0);
}

void GameManager::RateThisApp() {
  if (PrefKeys::IsRateShow.Get() != 1) PrefKeys::IsRateShow.Set(1);
}

bool GameManager::CheckValentinesDay() const { return PrefKeys::VDay.Get() == 1; }

// Plays nothing itself but raises a counter for each hit. For a crushed wall it also keeps the
// time scale as the pitch, so at half speed the pitch is 0.5.
void GameManager::PlayWallHitSound(bool isStandingWall) {
  if (isStandingWall) {
    ++wallHitSounds;
  } else {
    lastCrushPitch = Time::timeScale;
    ++wallCrushSounds;
  }
}

void GameManager::SetToyLevelEndMultiplier(float multiplier) {
  toyLevelEndMultiplier = multiplier;
  // Each call moves one zone on, so setting the same multiplier twice advances two zones.
  if (ToyCarLevelEndManager::Instance) ++ToyCarLevelEndManager::Instance->currentToyCarZone;
}

void GameManager::SetSwipeInput(bool on) { SetShown(_swipeManagerObject, on); }

void GameManager::SetSwerveInput(bool on) { SetShown(_swerveManagerObject, on); }

void GameManager::StartBattle() { StartGame(); }

void GameManager::HideStartButtonText() {
  // The child count is tested first because GetChild(0) needs an existing child.
  if (_startGameButton && _startGameButton->transform()->childCount() > 0)
    _startGameButton->transform()->GetChild(0)->gameObject()->SetActive(false);
}

void GameManager::SetGameData(const std::string& key, int value) { PlayerPrefs::SetInt(key, value); }

// Replaces the saved balance with customGold; it does not add to it.
void GameManager::SetCustomGold() { PrefKeys::GoldCounter.Set(customGold); }

// This removes the level counter as well, so the next Awake applies the first-run defaults. Values
// already loaded into this object stay until then.
void GameManager::DeleteAllData() { PlayerPrefs::DeleteAll(); }
