#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/vehicle/CustomInputManager.h"
#include "game/levels/BossRules.h"
#include "game/match/cars/TractionSystemController.h"

class AI_TractionSystem;
class BonusTapController;
class CollidableObject;
class FinishLine;
class ObjectTracker;
class PlayerUpgradedBoost;
namespace engine {
class CarController;
class Rigidbody;
}  // namespace engine

// The player's car in the boss level (the boss car): gas while the screen is held, the tap timer
// every 10 s (both cars frozen, the gauge decides who gets a short boost), the boosts, the strength
// upgrade and the garage parts, the finish, the bonus lines after it, and the end of the level.
class BossTractionSystem : public engine::Component {
 public:
  static inline engine::Ref<BossTractionSystem> Instance;

  // Links.
  engine::Ref<engine::Rigidbody> carRB;
  engine::Ref<AI_TractionSystem> currentAI;
  engine::Ref<engine::GameObject> playerConPoint, bonusGoldTr, player, camTarget, holderColTarget;
  engine::Ref<BonusTapController> bossPlayerBonusController;
  engine::Ref<engine::GameObject> playerTapTimer;
  engine::Ref<engine::CustomInputManager> thisInputManager;
  std::vector<engine::Ref<engine::GameObject>> smokeFXS;
  std::vector<engine::Ref<PlayerUpgradedBoost>> engineUpgradeObjects;
  std::vector<engine::Ref<engine::GameObject>> spoilerObjects, hoodObjects, doorObjects, frontBumperObjects,
      hornObjects, roofLightObjects;
  std::vector<WheelAccessory> accessoryObjects;
  engine::Ref<ObjectTracker> systemCam;
  engine::Ref<engine::GameObject> holderFollower;
  engine::Ref<engine::GameObject> finishDetector;
  engine::Ref<FinishLine> finishPassedByPlayer;
  std::string _carName = "T100";

  // Tuning.
  bool giveTorqueOnBoost = true;
  float torqueAmountOnBoost = 150.f;
  float defaultBonusLineInterval = 5.f;
  float boostTapPeriod = BossRules::kBoostTapPeriod;

  // State.
  bool isControlsEnabled = false, boostTimerEnabled = false;
  int collectedBonusGolds = 0;
  int bonusMultiplierOnLevelEnd = 1;
  float bonusLineIntervalTimeCounter = 5.f;
  bool isIntervalTimerEnabled = false;
  bool vibrateOn = false, isStartUpgrade = false, isBonusModeEnabled = false;
  float currentPlayerSpeed = 0.f, currentAISpeed = 0.f;
  float vibrateTimer = 0.f, boostTimer = 0.f;
  int rearDownConstraits = 0, rearUpConstraits = 0, holeInConstraits = 0, holeOutConstraits = 0;
  bool isRearUpable = true;
  int activeEngineUpgradeType = -1;
  float _defaultTorque = 0.f;
  // Read by tests and bug reports.
  int tapTimersShown = 0;
  bool isLevelCompleted = false;
  bool isBoostRunning() const { return boostRoutine_ != 0; }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

  // Stats and parts.
  void SetVehicleUpgrades();
  void SetCustomVehicleUpgrades(int _isStrUpgrade);
  void SetCurrentSpoilerType();
  void SetCurrentAccessoryType();
  void SetHoodStickerType();
  void SetDoorStickerType();
  void SetCurrentHornType();
  void SetCurrentFrontBumperType();
  void SetCurrentRoofLightType();
  void SetCurrentUpgradedEngineType();

  // Bound in the scene.
  void OnPassFinish(CollidableObject* co);
  void GiveBoost(float boostAmount);
  void GiveBoostOnBonus(float boostAmount);
  void EnableBonusSystemOnFinishLine();
  void PlayerPassedABonusLine() { bonusLineIntervalTimeCounter = defaultBonusLineInterval; }

  void ActivateTapTimerForBoost();
  void LevelCompletedAfterBonus();
  void DisableSystem();
  void SetChallengeFail();

  // Pitch and hole constraints.
  void SetConstraitsForRearingUp();
  void SetConstraitsForRearingDown();
  void SetConstraitsForHoleIn();
  void SetConstraitsForHoleOut();
  void StartBossSystem();

  engine::CarController* vehicle() const;
  float torque() const;
  bool isTapTimerShown() const { return playerTapTimer && playerTapTimer->activeSelf(); }

 private:
  void SetSmoke(bool on);
  void SetEngineFlames(bool on);
  void SetAISmoke(bool on);
  void AddTorque(float player, float opponent);
  // Undoes what the running boost applied (if any) and forgets it.
  void RestoreBoost();
  void ShowOne(std::vector<engine::Ref<engine::GameObject>>& list, int stored, const char* warning);
  float StrengthSum(int from, int to) const;
  uint64_t boostRoutine_ = 0, bonusRoutine_ = 0, releaseRoutine_ = 0;
  // What the running boost changed, undone exactly when it ends or is replaced.
  BossRules::BoostChange applied_;
};
