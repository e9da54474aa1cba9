#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/vehicle/CustomInputManager.h"

class CollidableObject;
namespace engine {
class Rigidbody;
}
class ObjectTracker;
class PlayerUpgradedBoost;
namespace engine {
class CarController;
}

// One wheel accessory set: the wheel parts shown together.
struct WheelAccessory {
  std::vector<engine::Ref<engine::GameObject>> acessoryList;
};

// The player's car in the match: turns the touch into gas, shows the chain's strain, runs the
// first-level tutorial, breaks the back part off when the chain tears, counts down the
// post-finish bonus, shows the garage parts and computes its torque and chain resistance.
class TractionSystemController : public engine::Component {
 public:
  static inline engine::Ref<TractionSystemController> Instance;
  static inline engine::Event<> OnUpgradeButtonPress;

  // Links.
  engine::Ref<engine::CustomInputManager> thisInputManager;
  engine::Ref<engine::GameObject> playerCar, pickUpBackPart, playerConPoint, camTarget, systemCam;
  engine::Ref<engine::Component> playerBonusController;  // the bonus tap controller, when the car has one
  std::string _carName = "T100";
  // Visuals.
  std::vector<engine::Ref<engine::GameObject>> smokeFXS;
  std::vector<engine::Ref<PlayerUpgradedBoost>> engineUpgradeObjects;
  std::vector<engine::Ref<engine::GameObject>> spoilerObjects, hoodObjects, doorObjects, frontBumperObjects,
      hornObjects, roofLightObjects;
  std::vector<WheelAccessory> accessoryObjects;
  // Suspension.
  bool isExtraDamperOnCurvet = false;
  float damperAmountOnCurvet = 1000.f;
  float defaultDamper = 0.f;
  // Physics.
  engine::Ref<engine::Rigidbody> carRB;
  bool useCustomRBConstraits = false;
  int rearDownConstraits = 0, rearUpConstraits = 0, holeInConstraits = 0, holeOutConstraits = 0;
  bool isRearUpable = true;
  // State.
  bool isControlsEnabled = false;
  bool isTeared = false, isFail = false, _isCrush = false, shouldWait = false, moveAutomatically = false;
  bool isSlowMoState = false, forceMax = false, vibrateOn = false;
  float vibrateTimer = 0.f;
  bool isPulseAvailable = true;
  bool isChestLevel = false;
  engine::Ref<engine::GameObject> chestObject;
  engine::Ref<ObjectTracker> thisFightTrackerCam;
  int activeEngineUpgradeType = -1;
  bool isEngineFlameOn = false;
  // Bonus.
  bool isIntervalTimerEnabled = false, isBonusModeEnabled = false;
  float defaultBonusLineInterval = 5.f;
  float bonusLineIntervalTimeCounter = 5.f;
  // Battle event.
  bool isBattleEventAutoGas = false;
  engine::Vector3 _battleEventCameraPos{0.f, 6.f, -10.f}, _battleEventCameraRot{20.f, 0.f, 0.f};
  // Stats.
  float _defaultTorque = 0.f;
  bool isStartUpgrade = false;
  int previousChainIndex = 0, previousStrengthIndex = 0;
  int _bonusChainFromHardnessMode = 0;
  int64_t _lastChainUpgradeValue = 0;
  float chainResistance = 0.f;  // R of the main chain as this car computed it

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Stats.
  void SetVehicleUpgrades();
  void CalculateChainValues();
  void SetCustomUpgrade(int u);
  void SetRopePhysicsTrigger();

  // Strain feedback.
  void SetSmoke(bool enable);
  void EnableSmokes();
  void DisableSmokes();

  void OnConnectionTeared();
  void DisableSystem();
  void StopCar();
  void PlayerPassedABonusLine() { bonusLineIntervalTimeCounter = defaultBonusLineInterval; }
  void GiveBoost(float amount);
  // Leaves the first level's tutorial slow motion state without touching the time scale, and
  // drops a pending entry into it.
  void EndTutorialSlowMotion();
  void HoleDetection(CollidableObject* co);
  void LiftBackOfTheVehicle();
  void OnStandingWallHit() { LiftBackOfTheVehicle(); }
  void SetVehicleBeforeLevelEnd();
  void SetVehicleForLevelEnd();
  void SetBattleEventAutoGas(bool on);
  void StopBattleRace();
  float GetVehicleSpeed() const;
  void SetEngineFlames(bool on);

  // Shown parts.
  void SetCurrentSpoilerType();
  void SetCurrentAccessoryType();
  void SetCurrentUpgradedEngineType();
  void SetHoodStickerType();
  void SetDoorStickerType();
  void SetCurrentFrontBumperType();
  void SetCurrentHornType();
  void SetCurrentRoofLightType();

  // Pitch constraints.
  void SetConstraitsForRearingUp();
  void SetConstraitsForRearingDown();

  engine::CarController* vehicle() const;
  // The tension and resistance of the match's main chain (0 when none).
  float MainChainForce() const;
  float MainChainResistance() const;
  // Smoke effects scale (0 hidden, 2 full) as the last strain feedback set it.
  float smokeScale = 0.f;
  int smokeStarts = 0;

 private:
  void TutorialCheck();
  void LeaveSlowMotion();
  void EnterSlowMotion();
  void SetWarning();
  void ChestPullHelp();
  void SetCamTrackingSpeedDynamicly(float gas);
  void ShowOne(std::vector<engine::Ref<engine::GameObject>>& list, int stored, const char* kind);
  void SetMainChainTearing(bool on);
  void ShowBoostEnd();
  void TweenSmoke(float to);
  void TweenPitch(float deg, float seconds, bool freeAfter);
  uint64_t boostRoutine_ = 0;
  uint64_t slowMoInvoke_ = 0;
  bool boostRunning_ = false;
  bool warningShown_ = false;
};
