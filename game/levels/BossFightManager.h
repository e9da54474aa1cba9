#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

class AI_TractionSystem;
class BossTractionSystem;
class ChainAttachment;
class ObjectTracker;

// The order of the boss car templates.
enum class AllBossCars {
  T100 = 0,
  JEEP,
  BUGGY,
  MUSCLERANGER,
  COUPE,
  DODGECHARGER,
  HAMMER_HG,
  OFFROAD_CAR,
  BENTLEY,
  TOGG,
  RANGEROVER,
  MERCEDESJEEP,
  FORDRANGER,
  SAND_RACER,
  REAL_CAR,
  JEEP_DAKAR,
  CYBERTRUCK,
  HAMMER,
  HAMMER_ZRT,
  SCHOOL_BUS
};

// The boss fight of a boss level: chooses and spawns the player's boss car and the boss opponent,
// chains them together, releases them, keeps the race feedback coming and handles the trap.
class BossFightManager : public engine::Component {
 public:
  static inline engine::Ref<BossFightManager> Instance;

  bool customCar = false;
  AllBossCars selectedPlayerCar = AllBossCars::T100, selectedAICar = AllBossCars::JEEP;
  engine::Ref<engine::GameObject> ropeSolver;
  engine::Template explosionTemplate;
  engine::Ref<ObjectTracker> gameCam;
  engine::Ref<engine::GameObject> holderFollower;
  engine::Ref<ChainAttachment> playerConPoint, AI_ConPoint;
  engine::Ref<engine::GameObject> bossCarsParent;
  engine::Ref<BossTractionSystem> activePlayer;
  engine::Ref<AI_TractionSystem> activeAI;
  engine::Ref<engine::GameObject> playerFinishLine, AIFinishLine;
  int lastSelectedCarIndex = 0;
  std::vector<engine::Template> allAIBossCars, allPlayerBossCars;
  engine::Ref<engine::GameObject> bossEnvironmentLines;
  float feedBackPeriod = 6.f;
  std::vector<int> _carSortArray;
  // Read by tests and bug reports.
  bool isBossStarted = false;
  int opponentIndex = -1, playerTemplateIndex = -1;
  int feedbackCount = 0;
  engine::Ref<engine::GameObject> spawnedPlayerCar, spawnedAICar;
  // The scene shares one road for both kinds of level: the boss track's pieces outside this object
  // are shown while it is on, the match's finish pieces hidden.
  std::vector<engine::Ref<engine::GameObject>> bossTrackObjects, matchTrackObjects;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

  void SetBossSystem();
  void SetGarageCars();
  void StartBossSystem();
  void SetVehicleConnections(engine::GameObject* conPoint, bool isPlayer);
  void SetPlayerCar(engine::GameObject* gameCamTarget, engine::GameObject* holderColTarget);
  void StopFeedBackRoutine();
  void SetChallengeFail(bool isAIFail);
  bool CheckValentinesDay() const;
  void SetValentinesDay();
  void ValentinesDayLevelComplete();
  bool isFeedbackRunning() const { return feedbackRoutine_ != 0; }

 private:
  void StartFeedback();
  void SpawnExplosion(const engine::Vector3& at);
  uint64_t feedbackRoutine_ = 0;
};
