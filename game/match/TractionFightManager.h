#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Vector3.h"

class AI_TractionSystem;
class ChainAttachment;
class ChainRope;
class CollidableObject;
class FinishLine;
namespace engine {
class Rigidbody;
}
class ObjectTracker;
class TractionSystemController;

enum class AllTractionCars {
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

// The tug-of-war match of one level: creates the two cars and their loads, connects the chains,
// prepares the level's variant, releases the cars, and decides the match from the finish
// triggers and the chain's tear.
class TractionFightManager : public engine::Component {
 public:
  static inline engine::Ref<TractionFightManager> Instance;
  static inline engine::Event<> OnStartSystem;

  // Level variant.
  bool isChestLevel = false;
  bool isWreckingBallLevel = false;
  bool isGateSharedLevel = false;
  bool customCar = false;
  AllTractionCars selectedPlayerCar = AllTractionCars::T100, selectedAICar = AllTractionCars::JEEP;
  // True once StartTractionSystem released the cars.
  bool isTractionStarted = false;

  // Scene references and templates.
  std::vector<engine::Template> allPlayerTractionCars, allAITractionCars;
  engine::Ref<engine::GameObject> tractionCarsParent;
  std::vector<engine::Template> allPulledVehicles, allOriginalPulledVehicles;
  engine::Ref<engine::GameObject> playerPulledRB, AIPulledRB;
  engine::Ref<engine::Rigidbody> _playerPulledRB, _AIPulledRB;
  std::vector<engine::Ref<ChainAttachment>> allPlayerLinks;
  engine::Ref<ChainAttachment> playerConPoint, chestLinkCarPoint, AI_ConPoint;
  engine::Ref<ChainRope> playerGeneralLink, AIChain;
  engine::Ref<engine::GameObject> playerChestLink;
  engine::Ref<engine::GameObject> ropeSolver;
  std::vector<int> chainTypes, additionalsToTypes;  // link model ids (14 and 8)
  int chainCountToEnable = 1;
  engine::Ref<ObjectTracker> gameCam;
  engine::Ref<engine::GameObject> finishObj, finishFirstLevelTr, AIFinishObj;
  engine::Ref<engine::Component> tutFingerAnimator;  // the finger's animator
  engine::Ref<engine::GameObject> tapTutorialText, exclamationMark, markTargetScale, tractionEnvironmentLines;
  engine::Ref<engine::GameObject> chestTheme, chestCon;
  std::vector<engine::Ref<engine::GameObject>> allChests;
  engine::Ref<engine::GameObject> wreckingBallSystem, levelEndGameManager;

  // Per level.
  engine::Ref<TractionSystemController> activePlayerTractionSystem;
  engine::Ref<AI_TractionSystem> activeAITractionSystem;
  int lastSelectedCarIndex = 0;
  std::vector<int> _carSortArray;
  float feedBackPeriod = 9.f;
  int bonusMultiplierOnLevelEnd = 1;
  engine::Ref<FinishLine> finishPassedByPlayer;
  bool _canCloseFeedBack = false;
  bool _isLevelEndStarted = false;
  int feedbackCount = 0;  // race feedbacks given
  // How far the loads have been dragged since the release, towards the player's finish (negative:
  // towards the opponent's). Both loads ride one body, so their distance from each other never
  // changes; their progress along the road says who is ahead.
  float LoadsProgress() const;
  // The post-finish bonus runs (the meter, the boost, the bonus lines): the level then ends by the
  // player car's bonus timer, not by the load touching the finish.
  bool isBonusStageStarted = false;
  engine::Ref<engine::GameObject> spawnedPlayerCar, spawnedAICar;
  int spawnedPulledIndex = -1;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SetTractionSystem();
  void StartTractionSystem();
  void SetVehicleConnections(engine::GameObject* conPoint, bool isPlayer);
  void SetPlayerCar(engine::GameObject* camTarget);
  void OnPassFinish(CollidableObject* co);
  void OnPassFinishFromChest(CollidableObject* co);
  void SetKinematicCarsFromChest();
  void EnableBonusSystemOnFinishLine();
  // The finish area's event: the player's load reached the finish. Where the level has the bonus
  // stage, the match is won here and the post-finish bonus starts.
  void OnPlayerLoadInFinishArea();
  // The levels that end through the bonus stage: not the chest, runner, battle or toy-car endings.
  bool CanStartBonusStage() const;
  void LevelCompletedAfterBonus();
  void OnPlayerConnectionTeared();
  void SetPlayerVehicleSmoke(bool on);
  void SetPlayerVehicleSmokeForChest(bool on);
  void SetAIVehicleSmoke(bool on);
  void SetWarningIcon(bool on);
  void SetFingerAnimState(bool isRelease);
  void SetSystemAsKinematic(bool on);
  void DisablePlayerChainTearing();
  void PrepareToyLevelEnd();
  void SpawnToyCar();
  void FinishLevelAfterToyLevelEnd();
  void SetValentinesDay();
  void ValentinesDayLevelComplete();
  void UpgradeChainVisuals();
  void SetChainsEnable();
  void SetGlobalResistanceOnMultiChain(float r);
  void CalculateFollowingTargetOffset(int activeCar);
  void SetPulledCars(int index);
  void SetAIStatusOnFirstLevelRemote();
  void RemoveAIObjectsCompletely();

  // The main chain (the rope of `playerConPoint`).
  ChainRope* mainChain() const;
  bool isWarningIconShown() const;
  bool isFeedbackRunning() const { return feedbackRoutine_ != 0; }
  // The link size the chain renderer ends at after UpgradeChainVisuals.
  float lastLinkEndSize = 0.f, lastLinkStartSize = 0.f;

 private:
  void StartFeedback();
  void StopFeedback();
  void FreezeAfter(float seconds);
  void MirrorAIFinish();
  // The coupled loads ride one body: its mass is the player's load plus the opponent's while the
  // opponent's load is in play.
  void ApplyPulledMass();
  float playerLoadMass_ = -1.f, aiLoadMass_ = -1.f;
  float loadsStartZ_ = 0.f;  // the loads' z at the release
  uint64_t feedbackRoutine_ = 0;
  bool warningTweening_ = false;
  bool levelCompleted_ = false;
};
