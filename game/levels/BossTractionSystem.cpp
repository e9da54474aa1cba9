/*
 * Drives the boss car from touch input and turns gauge results into timed changes of torque, boost
 * and effects. Update runs the clock until ActivateTapTimerForBoost freezes both cars and stores
 * their throttle; GiveBoost frees them, restores the throttle and opens a window that ends by
 * taking the changes back. applied_ ties these steps together, recording the torque the running
 * boost added. OnPassFinish sorts track contacts by layer into tap timer, bonus stage and finish,
 * and LevelCompletedAfterBonus closes the level. StartBossSystem must run before input and the tap
 * clock take effect.
 */
#include "game/levels/BossTractionSystem.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/vehicle/CarController.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/levels/BossFightManager.h"
#include "game/match/cars/AI_TractionSystem.h"
#include "game/match/cars/BonusTapController.h"
#include "game/match/road/CollidableObject.h"
#include "game/match/road/FinishLine.h"
#include "game/match/MatchLayers.h"
#include "game/match/MatchLists.h"
#include "game/match/MatchTables.h"
#include "game/match/cameras/ObjectTracker.h"
#include "game/match/cars/PlayerUpgradedBoost.h"
#include "game/match/TouchInput.h"
#include "game/match/cars/TractionStats.h"
#include "game/services/GameServices.h"
#include "game/services/TavikGamesManager.h"

using namespace engine;

namespace {
const RemoteConfigManager* Rc() { return RemoteConfigManager::Instance.get(); }

// Text that does not parse counts as 0.
int ToInt(const std::string& text) {
  int v = 0;
  return MatchLists::ToInt(text, v) ? v : 0;
}

// The strength upgrade's factors and its fix mode past level 20, as for the match's car.
TractionStats::Factors StrengthFactors() {
  const GameManager* gm = GameManager::Instance.get();
  return TractionStats::ParseFactors(gm ? gm->strengthRemoteVal : "5*5*5", {5, 5, 5});
}

TractionStats::FixMode StrengthFix() {
  const RemoteConfigManager* rc = Rc();
  if (!rc) return {};
  return {rc->isUpgradeFixModeOn, ToInt(rc->upgradeFixLevelFrequency),
          ToInt(rc->additionalStrengthUpgradeValueAfter20Lvl)};
}

// Accepts a null body, so callers can pass an unlinked car without checking.
void Kinematic(Rigidbody* rb, bool on) {
  if (rb) rb->SetKinematic(on);
}
}  // namespace

CarController* BossTractionSystem::vehicle() const { return GetComponent<CarController>(); }

float BossTractionSystem::torque() const {
  const CarController* v = vehicle();
  return v ? v->maxEngineTorque : 0.f;
}

// ---- lifecycle ----

void BossTractionSystem::Awake() {
  Instance = this;
  if (!carRB) carRB = GetComponent<Rigidbody>();
  if (!thisInputManager) thisInputManager = GetComponent<CustomInputManager>();
  // Read before SetVehicleUpgrades adds to the engine, because the analytics event there reports
  // it as the torque without upgrades.
  _defaultTorque = torque();
  // Rope contact set-up: the connection point's sphere becomes a trigger.
  bool burst = true;
  // Without a remote config service the switch counts as on.
  if (const platform::IRemoteConfig* remote = GameServices::Get().remoteConfig.get())
    burst = remote->GetBool("burst_library_on", true);
  if (carRB) carRB->SetInterpolation(false);
  if (burst && playerConPoint)
    if (Collider* c = playerConPoint->GetComponent<Collider>()) {
      c->SetEnabled(true);
      c->SetTrigger(true);
    }
}

// Takes the camera and follower from the manager and hands back this car's connection point and
// targets. The manager must exist by the time the car is enabled; otherwise the links stay as they
// were.
void BossTractionSystem::OnEnable() {
  BossFightManager* m = BossFightManager::Instance.get();
  if (!m) return;
  systemCam = m->gameCam;
  holderFollower = m->holderFollower;
  m->SetVehicleConnections(playerConPoint.get(), true);
  m->SetPlayerCar(camTarget.get(), holderColTarget.get());
}

void BossTractionSystem::OnDestroy() {
  // Another boss car may have taken over Instance in its own Awake, so it is cleared only while it
  // still points here.
  if (Instance.get() == this) Instance = nullptr;
}

void BossTractionSystem::Start() {
  bonusLineIntervalTimeCounter = defaultBonusLineInterval;
  // The body stays under physics for the first 1.5 real seconds and is then frozen until
  // StartBossSystem. If the fight has already started by then, the check keeps the moving car from
  // being stopped.
  StartCoroutine([](BossTractionSystem* self) -> Routine {
    co_await WaitForSecondsRealtime(1.5f);
    if (!self->isControlsEnabled) Kinematic(self->carRB.get(), true);
  }(this));
  if (bonusGoldTr) bonusGoldTr->transform()->SetLocalScale(Vector3::zero());
  for (auto& s : smokeFXS)
    if (s) s->transform()->SetLocalScale(Vector3::zero());
  if (!currentAI) currentAI = FindObjectOfType<AI_TractionSystem>();
  if (carRB) {
    // The two pitch states derive from the constraints set on the body in the scene: a stored 24
    // (16 + 8) gives 8 once bit 16 is cleared. They must be saved before the first SetConstraits
    // call, which may overwrite the body's value.
    rearDownConstraits = carRB->constraints();
    // Pitch free: the freeze-rotation-X bit cleared (whether or not it was set).
    rearUpConstraits = BossRules::Without(rearDownConstraits, BossRules::kFreezeRotationX);
    SetConstraitsForRearingDown();
    // Read after the call above, so SetConstraitsForHoleOut returns the body to what that call
    // left, whichever way the remote isRotXFree flag is set.
    holeOutConstraits = carRB->constraints();
    holeInConstraits = BossRules::kFreezePositionX;
  }
}

void BossTractionSystem::StartBossSystem() {
  isControlsEnabled = true;
  boostTimerEnabled = true;
  Kinematic(carRB.get(), false);
  // SetCurrentUpgradedEngineType lights the flames when it shows the engine; they go out here and
  // come back with a boost.
  if (activeEngineUpgradeType >= 0 && activeEngineUpgradeType < static_cast<int>(engineUpgradeObjects.size()))
    if (PlayerUpgradedBoost* b = engineUpgradeObjects[static_cast<size_t>(activeEngineUpgradeType)].get())
      b->SetEngineFlames(false);
}

// ---- per frame ----

void BossTractionSystem::Update() {
  const float dt = Time::deltaTime;
  CustomInputManager* in = thisInputManager.get();
  // 1. Gas and the tap timer's clock.
  if (isControlsEnabled && in) {
    // Releasing the screen cuts the gas except in bonus mode. GiveBoostOnBonus also switches the
    // controls off, so this block no longer touches the full throttle it sets.
    if (TouchInput::GetPointer()) in->verticalSpeed = 1.f;
    else if (!isBonusModeEnabled) in->verticalSpeed = 0.f;
    // The clock adds scaled game time, and stands still between ActivateTapTimerForBoost and
    // GiveBoost. The shown check matters because the gauge stays visible for half a second after a
    // result.
    if (boostTimerEnabled) {
      boostTimer += dt;
      if (boostTimer > boostTapPeriod && !isTapTimerShown()) ActivateTapTimerForBoost();
    }
  }
  // 2.
  if (vibrateOn) {
    vibrateTimer += dt;
    // Limits the pulses to one per 0.05 s at most: with frames of 0.033 s, every second frame
    // vibrates.
    if (vibrateTimer > 0.05f) {
      vibrateTimer = 0.f;
      TavikGamesManager::vibrationType(TavikGames::VibrateTypes::Rigid);
    }
  }
  // 3.
  if (holderFollower && !holderFollower->activeSelf() && player && currentAI) {
    GameObject* body = currentAI->AI_Vehicle ? currentAI->AI_Vehicle.get() : currentAI->gameObject();
    if (Vector3::Distance(player->transform()->position(), body->transform()->position()) >=
        BossRules::kHolderFollowerDistance)
      holderFollower->SetActive(true);
  }
  // 4.
  if (isIntervalTimerEnabled) {
    // PlayerPassedABonusLine refills this countdown, so the level ends when the car goes a whole
    // interval without reaching another line. The flag is cleared first so the end is requested
    // once per countdown.
    bonusLineIntervalTimeCounter -= dt;
    if (bonusLineIntervalTimeCounter <= 0.f) {
      isIntervalTimerEnabled = false;
      LevelCompletedAfterBonus();
    }
  }
  // 5. Pitch clamp: a nose-up between 340 and 360 degrees stays within 345..360.
  if (player) {
    Transform* t = player->transform();
    Vector3 e = t->localEulerAngles();
    // Brings the angle into 0..360, so -15 and 345 are treated alike. A pitch of 342, which is 18
    // degrees nose-up, is set to 345, the same limit SetSmoke tilts to.
    float x = std::fmod(e.x, 360.f);
    if (x < 0.f) x += 360.f;
    if (x > 340.f && x < 360.f && x < 345.f) {
      e.x = 345.f;
      t->SetLocalRotation(Quaternion::Euler(e.x, e.y, e.z));
    }
  }
}

// ---- tap timer ----

void BossTractionSystem::ActivateTapTimerForBoost() {
  // Switched off here and on again at the end, so a gauge still showing from the last tap starts
  // as newly activated.
  if (playerTapTimer) playerTapTimer->SetActive(false);
  boostTimer = 0.f;
  boostTimerEnabled = false;
  // Both throttles are saved before the freeze because GiveBoost writes them back when the cars
  // are released.
  currentPlayerSpeed = thisInputManager ? thisInputManager->verticalSpeed : 0.f;
  currentAISpeed = currentAI && currentAI->thisInputManager ? currentAI->thisInputManager->verticalSpeed : 0.f;
  Kinematic(carRB.get(), true);
  if (currentAI) Kinematic(currentAI->AIRigidBody.get(), true);
  // A release still waiting from the previous tap would hide the gauge that is about to be shown.
  if (releaseRoutine_) StopCoroutine(releaseRoutine_);
  releaseRoutine_ = 0;
  if (playerTapTimer) playerTapTimer->SetActive(true);
  ++tapTimersShown;
}

// Changes are relative, so strength upgrades already in maxEngineTorque survive a boost being
// applied and undone. Negative amounts take torque away, and a missing car is skipped.
void BossTractionSystem::AddTorque(float p, float o) {
  if (CarController* v = vehicle()) v->maxEngineTorque += p;
  if (currentAI)
    if (CarController* v = currentAI->vehicle()) v->maxEngineTorque += o;
}

void BossTractionSystem::RestoreBoost() {
  AddTorque(-applied_.playerTorque, -applied_.opponentTorque);
  // Clearing the record makes a second call harmless: with nothing applied, it adds zero to both
  // cars.
  applied_ = {};
}

void BossTractionSystem::GiveBoost(float boostAmount) {
  // A boost that replaces a running one first undoes the running one's changes.
  if (boostRoutine_) StopCoroutine(boostRoutine_);
  boostRoutine_ = 0;
  // Must come before the new AddTorque. From a base of 1000, a perfect tap gives 1150; a miss
  // inside its window first returns to 1000 and then goes to 850, and the end of the window
  // restores 1000.
  RestoreBoost();
  // 1. The release.
  if (releaseRoutine_) StopCoroutine(releaseRoutine_);
  boostTimerEnabled = true;
  Kinematic(carRB.get(), false);
  if (currentAI) Kinematic(currentAI->AIRigidBody.get(), false);
  if (thisInputManager) thisInputManager->verticalSpeed = currentPlayerSpeed;
  if (currentAI && currentAI->thisInputManager) currentAI->thisInputManager->verticalSpeed = currentAISpeed;
  // The cars are free at once, but the gauge stays up for another half second of real time.
  // Clearing the id first marks the routine as finished.
  releaseRoutine_ = StartCoroutine([](BossTractionSystem* self) -> Routine {
    co_await WaitForSecondsRealtime(0.5f);
    self->releaseRoutine_ = 0;
    if (self->playerTapTimer) self->playerTapTimer->SetActive(false);
  }(this));
  // 2.
  if (thisInputManager) thisInputManager->boost = boostAmount;
  // 3. By result.
  const BossRules::BoostChange b = BossRules::BoostFor(boostAmount, giveTorqueOnBoost, torqueAmountOnBoost);
  if (b.perfect) {
    // The coin label pops up over 0.5 s, waits 0.15 s and shrinks away. Killing its earlier tween
    // keeps two from scaling it at once.
    if (bonusGoldTr) {
      Transform* g = bonusGoldTr->transform();
      Tween::Kill(g);
      Tween::Scale(g, 1.f, 0.5f).SetEase(Ease::OutBack).SetUpdate(true).OnComplete([g] {
        Tween::Scale(g, 0.f, 0.35f).SetDelay(0.15f).SetUpdate(true);
      });
    }
    collectedBonusGolds += b.golds;
    SetSmoke(true);
    SetEngineFlames(true);
  }
  // On a miss the opponent gets the smoke and the boost input as well as the torque added below;
  // without an opponent just the player's loss applies.
  if (b.missed) {
    SetAISmoke(true);
    if (currentAI && currentAI->thisInputManager) currentAI->thisInputManager->boost = b.opponentBoost;
  }
  AddTorque(b.playerTorque, b.opponentTorque);
  // Has to hold the same amounts as the AddTorque call above, since RestoreBoost subtracts
  // whatever is stored here.
  applied_ = b;
  // 4. The window, then everything back.
  boostRoutine_ = StartCoroutine([](BossTractionSystem* self, float window) -> Routine {
    co_await WaitForSecondsRealtime(window);
    self->boostRoutine_ = 0;
    self->SetSmoke(false);
    self->SetEngineFlames(false);
    if (self->thisInputManager) self->thisInputManager->boost = 0.f;
    self->SetAISmoke(false);
    if (self->currentAI && self->currentAI->thisInputManager) self->currentAI->thisInputManager->boost = 0.f;
    self->RestoreBoost();
  }(this, b.window));
}

// ---- smoke, flames, rearing ----

void BossTractionSystem::SetSmoke(bool on) {
  // Vibration follows the player's smoke, so each path that turns the smoke off also stops the
  // pulses in Update.
  vibrateOn = on;
  for (auto& s : smokeFXS) {
    if (!s) continue;
    // The smoke objects are hidden by scaling to zero rather than by deactivating them, which lets
    // the fade-out play.
    s->SetActive(true);
    Tween::Kill(s->transform());
    Tween::Scale(s->transform(), on ? 2.f : 0.f, 1.f);
  }
  if (!isRearUpable || !player) return;
  Transform* t = player->transform();
  // The earlier tilt must be stopped first, or two tweens would write the same rotation when a
  // boost ends and another begins.
  Tween::Kill(t);
  Vector3 e = t->localEulerAngles();
  if (on) {
    SetConstraitsForRearingUp();
    e.x = -15.f;
    Tween::LocalRotate(t, e, 0.75f).SetEase(Ease::InCubic);
  } else {
    e.x = 0.f;
    // The constraints change after the nose is level again, not when the tilt starts back. The
    // callback tests its Ref because the car may be gone a second later.
    Tween::LocalRotate(t, e, 1.f).SetEase(Ease::InCubic).OnComplete([self = Ref<BossTractionSystem>(this)] {
      if (self) self->SetConstraitsForRearingDown();
    });
  }
}

void BossTractionSystem::SetAISmoke(bool on) {
  if (!currentAI) return;
  if (on) currentAI->EnableSmokes();
  else currentAI->DisableSmokes();
}

void BossTractionSystem::SetEngineFlames(bool on) {
  if (activeEngineUpgradeType < 0 || activeEngineUpgradeType >= static_cast<int>(engineUpgradeObjects.size())) return;
  if (PlayerUpgradedBoost* b = engineUpgradeObjects[static_cast<size_t>(activeEngineUpgradeType)].get())
    b->SetEngineFlames(on);
}

void BossTractionSystem::SetConstraitsForRearingUp() {
  const RemoteConfigManager* rc = Rc();
  if (rc && rc->isRotXFree && isRearUpable && carRB) carRB->SetConstraints(rearDownConstraits);
}

void BossTractionSystem::SetConstraitsForRearingDown() {
  const RemoteConfigManager* rc = Rc();
  if (rc && rc->isRotXFree && isRearUpable && carRB) carRB->SetConstraints(rearUpConstraits);
}

void BossTractionSystem::SetConstraitsForHoleIn() {
  if (carRB) carRB->SetConstraints(holeInConstraits);
}

void BossTractionSystem::SetConstraitsForHoleOut() {
  if (carRB) carRB->SetConstraints(holeOutConstraits);
}

// ---- bonus after the finish ----

void BossTractionSystem::EnableBonusSystemOnFinishLine() {
  // The opponent is taken out even when this car has no bonus controller; in that case the method
  // stops after the warning, with the tap clock and race feedback unchanged.
  if (currentAI) {
    currentAI->DisableSystemForBonus();
    if (currentAI->AIRigidBody) currentAI->AIRigidBody->SetVelocity(Vector3::zero());
  }
  if (!bossPlayerBonusController) {
    Debug::LogWarning("Bu arabaya bonus timer atanmamış !");
    return;
  }
  // The tap timer has no place in the bonus stage.
  boostTimerEnabled = false;
  if (BossFightManager::Instance) BossFightManager::Instance->StopFeedBackRoutine();
  bossPlayerBonusController->gameObject()->SetActive(true);
}

void BossTractionSystem::GiveBoostOnBonus(float boostAmount) {
  // A further bonus tap replaces the running one, so the old routine cannot cut the throttle in
  // the middle of the new boost.
  if (bonusRoutine_) StopCoroutine(bonusRoutine_);
  isBonusModeEnabled = true;
  isControlsEnabled = false;
  if (thisInputManager) {
    thisInputManager->boost = boostAmount;
    thisInputManager->verticalSpeed = 1.f;
  }
  SetSmoke(true);
  SetEngineFlames(true);
  // An amount of 0.75 keeps full throttle for 3 real seconds and then sets it to 0. With the
  // controls off, the car gets no more gas until another bonus boost.
  bonusRoutine_ = StartCoroutine([](BossTractionSystem* self, float seconds) -> Routine {
    co_await WaitForSecondsRealtime(seconds);
    self->bonusRoutine_ = 0;
    self->SetSmoke(false);
    self->SetEngineFlames(false);
    if (self->thisInputManager) {
      self->thisInputManager->boost = 0.f;
      self->thisInputManager->verticalSpeed = 0.f;
    }
  }(this, BossRules::BonusBoostSeconds(boostAmount)));
}

// ---- finish ----

void BossTractionSystem::OnPassFinish(CollidableObject* co) {
  // Contacts after the level has ended are ignored, so a late bonus line cannot change the
  // multiplier.
  GameObject* x = co ? co->CollidedObject.get() : nullptr;
  if (!x || isLevelCompleted) return;
  if (x->layer() == MatchLayers::Finish) {
    // Turning off the collider keeps the same object from reporting again. finishDetector and
    // finishPassedByPlayer are set before LevelCompletedAfterBonus because it reads both.
    if (Collider* c = x->GetComponent<Collider>()) c->SetEnabled(false);
    finishDetector = co->gameObject();
    finishPassedByPlayer = x->GetComponent<FinishLine>();
    LevelCompletedAfterBonus();
    if (BossFightManager::Instance) BossFightManager::Instance->StopFeedBackRoutine();
  } else if (x->layer() == MatchLayers::TapTimer) {
    if (Collider* c = x->GetComponent<Collider>()) c->SetEnabled(false);
    // A gauge would freeze the car in the middle of its bonus run, so the trigger is used up
    // without showing one.
    if (!isBonusModeEnabled) ActivateTapTimerForBoost();
  } else if (x->layer() == MatchLayers::BonusLine) {
    // The multiplier is read from the object's name: a line named 3 sets it to 3, and a later line
    // overwrites it. A name that does not parse keeps the previous value, but the line still
    // refills the countdown.
    int mult = 0;
    if (MatchLists::ToInt(x->name(), mult)) bonusMultiplierOnLevelEnd = mult;
    else Debug::LogWarning("bonus line '" + x->name() + "' is not named by its multiplier");
    if (x->transform()->childCount() > 0) x->transform()->GetChild(0)->gameObject()->SetActive(true);
    PlayerPassedABonusLine();
  } else if (x->layer() == MatchLayers::FinishArea) {
    if (Collider* c = x->GetComponent<Collider>()) c->SetEnabled(false);
    // Controls that are already off mean the fight has not started, was stopped or is in its bonus
    // run, so the bonus stage is not opened.
    if (isControlsEnabled) EnableBonusSystemOnFinishLine();
  }
}

void BossTractionSystem::LevelCompletedAfterBonus() {
  // Once: the bonus-line countdown, the finish line and the trap may all ask.
  if (isLevelCompleted) return;
  // Set before the calls below, so that one of them leading back here finds the level already
  // completed.
  isLevelCompleted = true;
  SetSmoke(false);
  Kinematic(carRB.get(), true);
  if (systemCam) {
    systemCam->GoToTarget();
    systemCam->isTrackingEnabled = false;
  }
  if (finishDetector)
    if (Collider* c = finishDetector->GetComponent<Collider>()) c->SetEnabled(false);
  // The finish line is told before FinishGame. It is null when the level ends without crossing
  // one, as when the countdown runs out.
  if (finishPassedByPlayer) finishPassedByPlayer->OnChallengeFinished();
  if (GameManager::Instance) GameManager::Instance->FinishGame();
}

// Holds the car still but leaves a running boost routine alone, so its window can still end and
// take its torque back.
void BossTractionSystem::DisableSystem() {
  isControlsEnabled = false;
  boostTimerEnabled = false;
  if (thisInputManager) thisInputManager->verticalSpeed = 0.f;
  Kinematic(carRB.get(), true);
}

void BossTractionSystem::SetChallengeFail() {
  if (!carRB) return;
  // Replaces the whole constraint set, leaving just the Z position frozen, so the car can tumble.
  // The body must stop being kinematic before the impulse, because a kinematic body does not react
  // to forces.
  carRB->SetConstraints(BossRules::kFreezePositionZ);
  carRB->SetKinematic(false);
  carRB->AddForce(Vector3::up() * 10000.f, ForceMode::Impulse);
}

// ---- strength and parts ----

float BossTractionSystem::StrengthSum(int from, int to) const {
  return static_cast<float>(TractionStats::RangeSum(from, to, StrengthFactors(), StrengthFix()));
}

void BossTractionSystem::SetVehicleUpgrades() {
  const int s = PrefKeys::UpgradeLevel(0).Get();
  // The first call adds the whole range from level 1, later calls just the current level, as the
  // earlier ones are already in the torque. At level 4 the first call sums 1 to 4; after a rise to
  // 5 the next adds 5 alone. Call it once per gained level, since the sum is added on top each
  // time.
  const float sum = isStartUpgrade ? StrengthSum(s, s) : StrengthSum(1, s);
  if (CarController* v = vehicle()) v->maxEngineTorque += sum;
  SetCurrentSpoilerType();
  SetCurrentAccessoryType();
  SetHoodStickerType();
  SetDoorStickerType();
  SetCurrentHornType();
  SetCurrentFrontBumperType();
  SetCurrentRoofLightType();
  SetCurrentUpgradedEngineType();
  isStartUpgrade = true;
  platform::AnalyticsParams p;
  p.Set("Car_Name", _carName);
  p.Set("Default_Torque", _defaultTorque);
  p.Set("Upgraded_Torque", torque());
  // Reported one above activeLevel, so index 0 is sent as level 1; without a GameManager it is
  // also 1.
  const int level = GameManager::Instance ? GameManager::Instance->activeLevel + 1 : 1;
  if (auto* a = GameServices::Get().analytics.get()) a->Event("Player_Car_Status", level, p);
}

void BossTractionSystem::SetCustomVehicleUpgrades(int _isStrUpgrade) {
  const int s = PrefKeys::UpgradeLevel(0).Get();
  const float sum = StrengthSum(_isStrUpgrade + (isStartUpgrade ? s : 1), _isStrUpgrade + s);
  if (CarController* v = vehicle()) v->maxEngineTorque -= sum;
  SetCurrentSpoilerType();
  SetCurrentAccessoryType();
  SetHoodStickerType();
  SetDoorStickerType();
  SetCurrentUpgradedEngineType();
  isStartUpgrade = true;
}

// Hides the whole list before showing the chosen part, so two parts of one kind are not visible
// together. A negative index from CosmeticIndex leaves them hidden, and an unlinked entry is
// skipped.
void BossTractionSystem::ShowOne(std::vector<Ref<GameObject>>& list, int stored, const char* warning) {
  for (auto& g : list)
    if (g) g->SetActive(false);
  bool pastEnd = false;
  const int i = MatchTables::CosmeticIndex(stored, static_cast<int>(list.size()), &pastEnd);
  if (pastEnd) Debug::LogWarning(warning);
  if (i >= 0 && list[static_cast<size_t>(i)]) list[static_cast<size_t>(i)]->SetActive(true);
}

namespace {
constexpr const char* kSpoilerPastEnd = "Gelen spoiler index eleman sayısını aştı, son spoiler set edildi.";
}

void BossTractionSystem::SetCurrentSpoilerType() {
  ShowOne(spoilerObjects, PrefKeys::ActiveSpoiler.Get(), kSpoilerPastEnd);
}
void BossTractionSystem::SetHoodStickerType() {
  ShowOne(hoodObjects, PrefKeys::ActiveHoodSticker.Get(), kSpoilerPastEnd);
}
void BossTractionSystem::SetDoorStickerType() {
  ShowOne(doorObjects, PrefKeys::ActiveDoorSticker.Get(), kSpoilerPastEnd);
}
void BossTractionSystem::SetCurrentHornType() { ShowOne(hornObjects, PrefKeys::ActiveHorn.Get(), kSpoilerPastEnd); }
void BossTractionSystem::SetCurrentFrontBumperType() {
  ShowOne(frontBumperObjects, PrefKeys::ActiveFrontBumper.Get(), kSpoilerPastEnd);
}
void BossTractionSystem::SetCurrentRoofLightType() {
  ShowOne(roofLightObjects, PrefKeys::ActiveRoofLight.Get(), kSpoilerPastEnd);
}

void BossTractionSystem::SetCurrentAccessoryType() {
  // An accessory is a set of objects shown together, so each set is hidden before the chosen one
  // is switched on.
  for (auto& set : accessoryObjects)
    for (auto& g : set.acessoryList)
      if (g) g->SetActive(false);
  bool pastEnd = false;
  const int i =
      MatchTables::CosmeticIndex(PrefKeys::ActiveCosmetic.Get(), static_cast<int>(accessoryObjects.size()), &pastEnd);
  if (pastEnd) Debug::LogWarning("Gelen aksuar index eleman sayısını aştı, son aksesuar set edildi.");
  if (i < 0) return;
  for (auto& g : accessoryObjects[static_cast<size_t>(i)].acessoryList)
    if (g) g->SetActive(true);
}

void BossTractionSystem::SetCurrentUpgradedEngineType() {
  // Indices 0 to 11 need 12 entries. A shorter list is reported but still used, with the range
  // check below covering a visual it does not hold.
  if (engineUpgradeObjects.size() <= 11) Debug::LogWarning("UPGRADE ENGINE TYPE'LARDAN BİRİ VEYA BİR KAÇI EKSİK !");
  for (auto& b : engineUpgradeObjects)
    if (b) b->gameObject()->SetActive(false);
  const int s = PrefKeys::UpgradeLevel(0).Get();
  activeEngineUpgradeType = BossRules::EngineVisualFor(s);
  if (activeEngineUpgradeType < 0 || activeEngineUpgradeType >= static_cast<int>(engineUpgradeObjects.size())) {
    // With -1 stored, SetEngineFlames and StartBossSystem skip the engine instead of indexing
    // outside the list. Strength levels below 2 end here, having no visual.
    activeEngineUpgradeType = -1;
    return;
  }
  if (PlayerUpgradedBoost* b = engineUpgradeObjects[static_cast<size_t>(activeEngineUpgradeType)].get()) {
    // Levels 2 to 5 map to s - 2, so level 4 shows entry 2. The object is activated before its
    // sparkles and flames are started.
    b->gameObject()->SetActive(true);
    b->PlaySparkles();
    b->SetEngineFlames(true);
  }
}
