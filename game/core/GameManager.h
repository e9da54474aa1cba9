#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/core/GameStatus.h"

class ObjectTracker;
class ThemeController;

// Runs one level from the moment the game scene loads until its result is known: level counter and
// design index, level kind, finish lines and start cameras, start, success and failure, the pass and
// fail streaks, and the level's analytics, haptics and ad requests.
class GameManager : public engine::Component {
 public:
  enum class MapTypes : int32_t {
    None = 0,
    City = 1,
    Desert = 2,
    Bridge = 3,
    Winter = 4,
    Forest = 5,
    Railway = 6,
    Hollywood = 7,
    Funfair = 8,
    Japan = 9,
  };
  static const char* MapTypeName(MapTypes t);

  // ---- static state (lives as long as the application) ----
  static inline engine::Ref<GameManager> Instance;
  static inline MapTypes currentMapType = MapTypes::None;
  static inline int isPlayerWon = 0;
  static inline float LevelPlayTimer = 0.f;
  static inline engine::Event<> OnStart;
  static inline engine::Event<> OnFinish;
  // The screen is kept from sleeping from the first frame on.
  static inline bool keepScreenOn = false;
  // The attribution tokens of the level 10, 20, 30, 40 and 50 start events.
  static constexpr const char* kAttributionTokens[5] = {"q7m2xk", "b4n9tz", "h1w6rc", "v8e3jp", "d5y0ls"};

  // Raised once per level at the first frame with the level design index (progression maps).
  engine::Event<int> OnGameUi;

  // ---- per-level state ----
  int activeLevel = 0;
  int tmpActiveLevel = 0;
  bool isPlaying = false;
  bool isChestLevel = false;
  bool isBossLevel = false;
  bool isSpecialOfferOpen = false;
  bool _isGameFinished = false;
  int _failCounter = 0;
  int _passCounter = 0;
  int _currentChainBonus = 0;
  bool _isShopLanded = false;
  bool _isQuietPeriod = false;  // play-time app events are held back for 10 s after one was sent
  std::vector<std::string> camTsIndex;
  std::vector<std::string> _finishDistanceArray;
  float toyLevelEndMultiplier = 1.f;

  // ---- own remote values (value without a remote value) ----
  std::string tearResistanceRemote_10 = "13500*10000*10000*10000*10000*10000*10000*10000*10000*10000";
  std::string tearResistanceRemote_20 = "10000*10000*10000*10000*10000*10000*10000*10000*10000*10000";
  std::string tearResistanceRemote_30 = "10000*10000*10000*10000*10000*10000*10000*10000*10000*10000";
  std::string tearResistanceRemote_40 = "10000*10000*10000*10000*10000*10000*10000*10000*10000*10000";
  std::string tearResistanceRemote_50 = "10000*10000*10000*10000*10000*10000*10000*10000*10000*10000";
  std::string strengthRemoteVal = "5*5*5";
  std::string chainRemoteVal = "25*6*3";
  std::string earnRemoteVal = "10*25*50";
  int successEarningVal = 75;
  int failEarningVal = 20;
  std::string camRemoteVal = "0*0*0";
  std::string remoteBossFinishDistance = "60";  // scene value
  // Read and kept for the map and debugging; no behaviour of their own here.
  std::string progressionUIState;
  std::string remoteFinishDistance;

  // ---- scene references ----
  engine::Ref<engine::GameObject> tractionRaceManager, bossManager;
  engine::Ref<ObjectTracker> tractionTracker, bossTracker;
  std::vector<engine::Ref<engine::GameObject>> tractionCamTs;  // at least nine
  std::vector<engine::Ref<engine::GameObject>> bossCamTs;
  engine::Ref<engine::GameObject> camStartTractionT, camStartBossT;
  engine::Ref<engine::GameObject> tractionFinishLine, tractionFinishLineMinTr, tractionFinishLineMaxTr;
  engine::Ref<engine::GameObject> bossFinishLine, bossFinishLineMin, bossFinishLineMax;
  engine::Template keyTemplate;
  engine::Ref<ThemeController> themeC;
  engine::Ref<engine::GameObject> garage, upgradeUIObject, garageButton, mapButton, mapProgression, uiProgression,
      uiEnvProgression, levelEndUiMap, dailyRewardObject, challangesButton, groundTextTutorials, startButtonText,
      chestLevelPanel, _moneyPanel, _moneyPanelInUpgradeScreen, _valentinesDayButtonObject, gamePanel, _startGameButton,
      garageSystemObjects, garageSystem, newGarageSystem, upgradeUI, tractionCamera, bossCamera, _legendShopContent,
      _levelEndStrengthButtonParent, _swipeManagerObject, _swerveManagerObject, fpsDisplay;
  engine::Ref<engine::GameObject> _hitWallSound, _crushWallSound;
  std::shared_ptr<GameStatus> _gameStatus;
  int maxAddedLevelCounter = 60;
  int minRandomLevelPoint = 20;
  int maxRandomLevelPoint = 60;
  bool customLevel = false;
  int customLevelNum = 1;
  int customGold = 100000;

  // The chest key made by the key check this level (null when none).
  engine::Ref<engine::GameObject> spawnedKey;
  // Wall sounds played so far (pitch of the last crush) until the audio layer plays them.
  int wallHitSounds = 0, wallCrushSounds = 0;
  float lastCrushPitch = 1.f;
  // Horizontal anchored position of the legend shop content (set by ForceShop).
  float legendShopContentX = 0.f;

  // ---- lifecycle ----
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  // ---- operations ----
  void StartGame();
  void StartGameSystem();
  void FinishGame();
  void GameOver();
  void ValentinesDayFinish();
  void GetAds();
  void OpenChestPanel();
  void OpenGarageUI(int index);
  void ForceShop();
  void RateThisApp();
  bool CheckValentinesDay() const;
  void PlayWallHitSound(bool isStandingWall);
  void SetToyLevelEndMultiplier(float multiplier);
  void SetSwipeInput(bool on);
  void SetSwerveInput(bool on);
  void StartBattle();
  void HideStartButtonText();
  void SetGameData(const std::string& key, int value);
  void SetCustomGold();
  void DeleteAllData();
  void CloseDefaultUI();
  void CloseUIForAutoNextLevel();

  // ---- level tests ----
  // Level n is due for start s and rate r (rate 0: only s; rate -1: every n >= s).
  static bool IsPeriodicLevel(int n, int start, int rate);
  bool IsBossLevelTest() const;
  // A boss level: it runs the boss fight instead of the match.
  bool BossFightRuns() const;
  // Streak condition S of the current level.
  bool StreakCondition() const;
  static bool IsSpecialActive();
  static bool IsRunnerMode();
  static bool IsBattleEventMode();

  // Name of the completion app event for a one-based level, or empty.
  static std::string CompletionAppEvent(int level);

 private:
  void ApplyFirstRunDefaults();
  void ReadOwnRemoteValues();
  void RunChestAndKeyCheck();
  void RunProgressionMapSelector(int type);
  void RunShopLandingCheck();
  void CountPass();
  void CountFail();
  void CheckPlayTimeMilestones();
  static void SetShown(const engine::Ref<engine::GameObject>& go, bool on);
  static engine::Transform* Tr(const engine::Ref<engine::GameObject>& go);
};
