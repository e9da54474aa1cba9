/*
 * Drives the player's car through a match. Awake and OnEnable resolve the body, input and camera
 * that Start needs, and Start records the damper and constraint masks that the strain and hole
 * methods later put back. Each frame Update decides who owns the gas: automatic driving, the
 * touch, a running boost or the battle event. Strain goes through SetSmoke, which switches smoke,
 * vibration, damping and pitch together. The flags isControlsEnabled, shouldWait,
 * moveAutomatically and boostRunning_ are shared by nearly all of this, so a method that changes
 * one also changes what the next Update does.
 */
#include "game/match/cars/TractionSystemController.h"
#include "game/levels/ChestRules.h"
#include "game/levels/ChestSystem.h"
#include "game/services/SFXMenager.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Debug.h"
#include "engine/core/InterpolatedTransform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/match/chain/ChainRope.h"
#include "game/match/road/CollidableObject.h"
#include "game/match/road/FinishLine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/MatchTables.h"
#include "game/match/cameras/ObjectTracker.h"
#include "engine/physics/Physics.h"
#include "engine/rope/RopeSolver.h"
#include "game/match/cars/PlayerUpgradedBoost.h"
#include "game/match/TouchInput.h"
#include "game/match/TractionFightManager.h"
#include "engine/vehicle/CarController.h"
#include "game/services/GameServices.h"
#include "game/services/TavikGamesManager.h"
#include "game/match/MatchLayers.h"

using namespace engine;

namespace {
const RemoteConfigManager* Rc() { return RemoteConfigManager::Instance.get(); }
TractionFightManager* Match() { return TractionFightManager::Instance.get(); }
// The slow motion tests use this index, while TutorialCheck first tests activeLevel. Without a
// GameManager both read as 0, which counts as the first level.
int DesignIndex() { return GameManager::Instance ? GameManager::Instance->tmpActiveLevel : 0; }
int ActiveLevel() { return GameManager::Instance ? GameManager::Instance->activeLevel : 0; }
}  // namespace

CarController* TractionSystemController::vehicle() const { return GetComponent<CarController>(); }

float TractionSystemController::MainChainForce() const {
  const TractionFightManager* m = Match();
  const ChainRope* r = m ? m->mainChain() : nullptr;
  return r ? r->currentForceOnChain() : 0.f;
}

float TractionSystemController::MainChainResistance() const {
  const TractionFightManager* m = Match();
  const ChainRope* r = m ? m->mainChain() : nullptr;
  return r ? r->tearResistance() : 0.f;
}

void TractionSystemController::SetMainChainTearing(bool on) {
  if (TractionFightManager* m = Match())
    if (ChainRope* r = m->mainChain()) r->SetTearingEnabled(on);
}

// ---- lifecycle ----

void TractionSystemController::Awake() {
  Instance = this;
  if (!carRB) carRB = GetComponent<Rigidbody>();
  if (!thisInputManager) thisInputManager = GetComponent<CustomInputManager>();
  // Read before SetVehicleUpgrades adds to the torque, so the status event can report the torque
  // without upgrades.
  if (CarController* v = vehicle()) _defaultTorque = v->maxEngineTorque;
  // Rope contact set-up: the connection point's sphere becomes a trigger.
  bool burst = true;
  // Without a remote config service the switch stays on.
  if (const platform::IRemoteConfig* remote = GameServices::Get().remoteConfig.get())
    burst = remote->GetBool("burst_library_on", true);
  if (!GameManager::IsRunnerMode() && carRB) carRB->SetInterpolation(false);
  if (burst && playerConPoint)
    if (Collider* c = playerConPoint->GetComponent<Collider>()) {
      c->SetEnabled(true);
      c->SetTrigger(true);
    }
}

void TractionSystemController::OnEnable() {
  TractionFightManager* m = Match();
  isChestLevel = m && m->isChestLevel;
  if (isChestLevel && m) chestObject = m->chestCon;
  // Gives the chain its base resistance for this level; SetVehicleUpgrades adds the upgrade
  // amounts on top.
  CalculateChainValues();
  if (!GameManager::IsRunnerMode() && m) {
    // Must be set before Start, which takes the ObjectTracker from this object.
    if (m->gameCam) systemCam = m->gameCam->gameObject();
    m->SetVehicleConnections(playerConPoint.get(), true);
  }
  if (m) m->SetPlayerCar(camTarget.get());
}

void TractionSystemController::OnDisable() {}

void TractionSystemController::OnDestroy() {
  // Another car may already have put itself into Instance in its own Awake, so only our own entry
  // is cleared.
  if (Instance.get() == this) Instance = nullptr;
}

void TractionSystemController::Start() {
  bonusLineIntervalTimeCounter = defaultBonusLineInterval;
  // The rear left wheel stands for both: DisableSmokes writes this value back to the left and the
  // right rear wheel.
  if (CarController* v = vehicle())
    if (Wheel* w = v->rearLeftWheel()) defaultDamper = w->damper;
  for (auto& s : smokeFXS)
    if (s) s->transform()->SetLocalScale(Vector3::zero());
  smokeScale = 0.f;
  if (!GameManager::IsRunnerMode() && systemCam) thisFightTrackerCam = systemCam->GetComponent<ObjectTracker>();
  // Contact shapes: every box on, the mesh shapes off except the back part's (the damage model
  // only on the wrecking-ball level).
  const TractionFightManager* m = Match();
  const bool wrecking = m && m->isWreckingBallLevel;
  if (CarController* v = vehicle()) v->damage = wrecking;
  for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true)) {
    if (dynamic_cast<BoxCollider*>(c)) {
      // On the wrecking-ball level a box with a CollidableObject is switched on and the other
      // boxes keep the state they had.
      if (wrecking) c->SetEnabled(c->GetComponent<CollidableObject>() != nullptr || c->enabled());
      else c->SetEnabled(true);
    } else if (dynamic_cast<MeshCollider*>(c)) {
      const bool onBackPart = pickUpBackPart && c->transform()->IsChildOf(pickUpBackPart->transform());
      // The back part keeps its mesh shape because OnConnectionTeared turns it into a body of its
      // own, which needs something to collide with.
      c->SetEnabled(wrecking || onBackPart);
    }
  }
  if (carRB) {
    // The custom mask has to be in place before the next lines read the constraints back, since
    // the other masks derive from it.
    if (useCustomRBConstraits && !GameManager::IsRunnerMode()) carRB->SetConstraints(114);
    rearDownConstraits = carRB->constraints();
    // Subtraction clears the bit worth 16 only if it is set: 114 becomes 98. A starting mask
    // without that bit would come out with other bits changed.
    rearUpConstraits = rearDownConstraits - 16;
    SetConstraitsForRearingDown();
    // Records whichever mask the call above left in force: the one less 16 when isRotXFree and
    // isRearUpable hold, otherwise the starting mask. Leaving a hole restores this one.
    holeOutConstraits = carRB->constraints();
    holeInConstraits = 2;
  }
}

// ---- per frame ----

void TractionSystemController::Update() {
  // Set at the end of LiftBackOfTheVehicle; from then on no input, timer or warning runs until
  // SetVehicleForLevelEnd clears it.
  if (shouldWait) return;
  CustomInputManager* in = thisInputManager.get();
  if (!in) return;
  const float dt = Time::deltaTime;
  const RemoteConfigManager* rc = Rc();
  const bool runner = GameManager::IsRunnerMode();
  // Automatic driving owns the gas and returns early, so the camera, vibration, chest, warning and
  // bonus timer steps below stand still meanwhile. A crushed car is excluded, or it would be
  // driven on while it is being lifted.
  if (moveAutomatically && !_isCrush) {
    in->verticalSpeed = 1.f;
    SetEngineFlames(true);
    return;
  }
  // GiveBoost switches the controls off, which closes this branch, and the branch after it is
  // skipped while a boost or the battle event gives gas. Without that second test the next frame
  // would set their gas back to 0.
  if (TouchInput::GetPointer() && isControlsEnabled) {
    in->handbrake = 0.f;
    in->verticalSpeed = 1.f;
    SetEngineFlames(true);
    if (!runner) TutorialCheck();
  } else if (!boostRunning_ && !isBattleEventAutoGas) {
    if (GameManager::IsBattleEventMode() || runner) in->handbrake = 1.f;
    in->verticalSpeed = 0.f;
    // With the controls off the flames are left to whichever method switched the controls off.
    if (isControlsEnabled) SetEngineFlames(false);
    if (rc && rc->tutorialHighlight && DesignIndex() == 0 && isSlowMoState) LeaveSlowMotion();
  }
  if (!runner) SetCamTrackingSpeedDynamicly(in->verticalSpeed);
  if (vibrateOn) {
    vibrateTimer += dt;
    // With a dt of 0.02 the third frame reaches 0.06 and pulses. The timer restarts from 0, so the
    // extra 0.01 is dropped and the gap is never shorter than 0.05 s.
    if (vibrateTimer > 0.05f) {
      TavikGamesManager::vibrationType(TavikGames::VibrateTypes::Rigid);
      vibrateTimer = 0.f;
    }
  }
  if (isChestLevel) ChestPullHelp();
  if (!runner) SetWarning();
  if (isIntervalTimerEnabled) {
    // PlayerPassedABonusLine refills the counter, so this runs out only when no further line is
    // passed within defaultBonusLineInterval.
    bonusLineIntervalTimeCounter -= dt;
    if (bonusLineIntervalTimeCounter <= 0.f) {
      // Cleared before the call so that the level is completed once and not again on the following
      // frames.
      isIntervalTimerEnabled = false;
      if (TractionFightManager* m = Match()) m->LevelCompletedAfterBonus();
    }
  }
  if (rc && rc->tutorialHighlight && DesignIndex() == 0 && isSlowMoState && Time::timeScale != 1.f)
    if (TractionFightManager* m = Match()) m->SetFingerAnimState(true);
}

void TractionSystemController::TutorialCheck() {
  if (ActiveLevel() != 0) return;
  TractionFightManager* m = Match();
  const float f = MainChainForce(), r = MainChainResistance();
  const RemoteConfigManager* rc = Rc();
  // The gap between the two limits keeps the finger from flickering: at a resistance of 10000 it
  // appears above 6750, goes below 5000 and keeps its state in between. Without a chain both
  // values are 0, neither test passes and nothing changes.
  if (f > 0.675f * r) {
    if (m) m->SetFingerAnimState(true);
    // This runs on every touched frame, so the pending handle is tested as well as the state;
    // otherwise each frame of the 0.3 s wait would schedule another entry.
    if (rc && rc->tutorialHighlight && DesignIndex() == 0 && !isSlowMoState && slowMoInvoke_ == 0) {
      if (m) m->SetWarningIcon(true);
      // Switched off now and not first in EnterSlowMotion, because the tension may keep rising
      // during the 0.3 s wait.
      SetMainChainTearing(false);
      slowMoInvoke_ = Invoke(
          [this] {
            slowMoInvoke_ = 0;
            // Entered even when the touch was let go meanwhile: the next frame without touch
            // leaves it again and switches tearing back on.
            EnterSlowMotion();
          },
          0.3f);
    }
  } else if (f < 0.5f * r) {
    if (m) m->SetFingerAnimState(false);
  }
}

void TractionSystemController::EnterSlowMotion() {
  const RemoteConfigManager* rc = Rc();
  // Tested again because the call arrives delayed and the level or the state may have changed
  // since it was scheduled.
  if (!rc || !rc->tutorialHighlight || DesignIndex() != 0 || isSlowMoState) return;
  isSlowMoState = true;
  SetMainChainTearing(false);
  Time::timeScale = 0.2f;
  // The physics step shrinks with the time scale, 0.2 * 0.02 = 0.004 s, so there are still 50
  // steps in each real second and the slowed motion stays smooth.
  Time::fixedDeltaTime = Time::timeScale * 0.02f;
  // Two substeps are enough for the shorter step: 0.004 / 2 = 0.002 s each, against 0.02 / 7,
  // about 0.0029 s, at normal speed.
  Physics::Ropes().substeps = 2;
}

void TractionSystemController::LeaveSlowMotion() {
  isSlowMoState = false;
  if (Time::timeScale != 1.f) {
    if (TractionFightManager* m = Match()) m->SetFingerAnimState(false);
    Time::timeScale = 1.f;
    // Tearing comes back half a second after normal speed, which leaves the tension time to fall
    // once the gas is off. The scale is restored first so that the delay is not stretched by the
    // slow motion.
    Invoke([this] { SetMainChainTearing(true); }, 0.5f);
  }
  // Both settings are restored even when the scale was already 1, since EnterSlowMotion changed
  // them along with it.
  Time::fixedDeltaTime = Time::timeScale * 0.02f;
  Physics::Ropes().substeps = 7;
}

void TractionSystemController::SetCamTrackingSpeedDynamicly(float gas) {
  ObjectTracker* cam = thisFightTrackerCam.get();
  if (!cam || !carRB) return;
  const float v = carRB->velocity().z;
  float& s = cam->trackSpeed;
  // Update passes exactly 1 or 0 unless the input was set elsewhere, so the exact comparison
  // works. Holding gas while rolling backwards counts as slowing down and lowers the tracking
  // speed.
  if (gas == 1.f && v > 0.f) {
    // The change follows the car's speed: at 14 units per second it is 2 per second, so going from
    // 2 to 6 takes two seconds. A standing car leaves the value as it is.
    if (s < 6.f) s += std::fabs(v) * Time::deltaTime / 7.f;
  } else if (s > 2.f) {
    s -= std::fabs(v) * Time::deltaTime / 7.f;
  }
  // Catches the overshoot of the last step and a starting value outside 2 to 6.
  s = std::clamp(s, 2.f, 6.f);
}

void TractionSystemController::SetWarning() {
  TractionFightManager* m = Match();
  if (!m || !m->mainChain()) return;
  const bool shown = m->isWarningIconShown();
  // The present state is part of the decision, and the icon is touched only when the answer
  // differs from it.
  const bool want = MatchTables::WarningShown(MainChainForce(), MainChainResistance(), shown);
  if (want != shown) m->SetWarningIcon(want);
}

void TractionSystemController::ChestPullHelp() {
  if (!chestObject || !carRB) return;
  ChestSystem* chest = ChestSystem::Instance.get();
  const bool released = chest && chest->isReleased;
  const float d = Vector3::Distance(transform()->position(), chestObject->transform()->position());
  Vector3 v = carRB->velocity();
  // True when the car rolls back fast enough to cover the remaining distance within a second: at a
  // distance of 3 a speed of -4 gets help and -2 does not.
  if (d < std::fabs(v.z) && v.z < -0.05f) {
    v += Vector3::forward() * ChestRules::PullHelp(d, Time::deltaTime);
    carRB->SetVelocity(v);
  }
  // Uses the speed after the help was added, so a car that the help has already turned around is
  // not stopped. Once the chest is released the car may pass.
  if (d <= ChestRules::kStopDistance && v.z <= -0.05f && !released) carRB->SetVelocity(Vector3::zero());
  if (ChestRules::PullStep(isPulseAvailable, d)) {
    if (SFXMenager::instance) SFXMenager::instance->PlayRocksBreakOnChestSound();
    if (systemCam) Tween::ShakePosition(systemCam->transform(), 0.25f, 0.75f, 2, 360.f);
    TavikGamesManager::vibrationType(TavikGames::VibrateTypes::Medium);
    if (chest) chest->SetPulse();
  }
}

// ---- strain feedback ----

void TractionSystemController::SetSmoke(bool enable) {
  // forceMax lets only changes through. Repeated calls would otherwise restart the tweens and add
  // the extra damping again and again.
  if (enable && !forceMax) {
    forceMax = true;
    EnableSmokes();
  } else if (!enable && forceMax) {
    forceMax = false;
    DisableSmokes();
  }
}

void TractionSystemController::TweenSmoke(float to) {
  // Holds the target at once, not the size the smoke has while the tween is still running.
  smokeScale = to;
  for (auto& s : smokeFXS) {
    if (!s) continue;
    // An older tween on the same transform would keep writing its own scale against the new one.
    Tween::Kill(s->transform());
    Tween::Scale(s->transform(), to, 1.f);
  }
}

void TractionSystemController::TweenPitch(float deg, float seconds, bool freeAfter) {
  if (!playerCar) return;
  Transform* t = playerCar->transform();
  Tween::Kill(t);
  // Starts from the present angles and changes x alone, so the body keeps its heading and roll.
  Vector3 e = t->localEulerAngles();
  e.x = deg;
  auto h = Tween::LocalRotate(t, e, seconds);
  h.SetEase(Ease::InCubic);
  // The mask changes only after the body has reached its angle, so physics does not take over the
  // pitch while the tween is still writing it.
  if (freeAfter)
    h.OnComplete([this] {
      SetConstraitsForRearingDown();
      if (TractionFightManager* m = Match()) m->SetFingerAnimState(false);
    });
}

void TractionSystemController::EnableSmokes() {
  // A car without controls, after a tear or a stop, gets no new strain effects.
  if (!isControlsEnabled) return;
  vibrateOn = true;
  ++smokeStarts;
  for (auto& s : smokeFXS)
    if (s) s->SetActive(true);
  TweenSmoke(2.f);
  if (isExtraDamperOnCurvet)
    if (CarController* v = vehicle()) {
      // Added here but assigned in DisableSmokes, so rounding or repeats can't build up: 4000 goes
      // to 5000 and back to exactly 4000.
      if (Wheel* w = v->rearLeftWheel()) w->damper += damperAmountOnCurvet;
      if (Wheel* w = v->rearRightWheel()) w->damper += damperAmountOnCurvet;
    }
  if (isRearUpable) {
    SetConstraitsForRearingUp();
    // Pitches the opposite way to the 10 degrees of LiftBackOfTheVehicle and leaves the mask alone
    // until DisableSmokes levels the body again.
    TweenPitch(-15.f, 1.f, false);
  }
}

void TractionSystemController::DisableSmokes() {
  vibrateOn = false;
  TweenSmoke(0.f);
  if (isExtraDamperOnCurvet)
    if (CarController* v = vehicle()) {
      if (Wheel* w = v->rearLeftWheel()) w->damper = defaultDamper;
      if (Wheel* w = v->rearRightWheel()) w->damper = defaultDamper;
    }
  if (isRearUpable) TweenPitch(0.f, 1.f, true);
}

void TractionSystemController::SetConstraitsForRearingUp() {
  const RemoteConfigManager* rc = Rc();
  // Applies the mask as recorded in Start, including the bit worth 16, while the tween holds the
  // pitch. Without isRotXFree the constraints are never switched here.
  if (rc && rc->isRotXFree && isRearUpable && carRB) carRB->SetConstraints(rearDownConstraits);
}

void TractionSystemController::SetConstraitsForRearingDown() {
  const RemoteConfigManager* rc = Rc();
  // Applies the mask less 16. The isRearUpable test also protects the hole mask, because a pitch
  // tween that ends inside a hole calls this.
  if (rc && rc->isRotXFree && isRearUpable && carRB) carRB->SetConstraints(rearUpConstraits);
}

void TractionSystemController::HoleDetection(CollidableObject* co) {
  GameObject* x = co ? co->CollidedObject.get() : nullptr;
  if (!x || !carRB) return;
  if (x->CompareTag("HoleIN")) {
    // Cleared before the tween starts: when it completes, SetConstraitsForRearingDown then does
    // nothing and the hole mask set below survives.
    isRearUpable = false;
    TweenPitch(0.f, 1.f, true);
    carRB->SetConstraints(holeInConstraits);
  } else if (x->CompareTag("HoleOut")) {
    isRearUpable = true;
    carRB->SetConstraints(holeOutConstraits);
  }
}

// ---- tearing and stops ----

void TractionSystemController::OnConnectionTeared() {
  // Later calls would report the failure twice and detach parts that are already gone.
  if (isTeared) return;
  isTeared = true;
  const bool runner = GameManager::IsRunnerMode();
  isFail = true;
  vibrateOn = false;
  isControlsEnabled = false;
  if (thisInputManager) thisInputManager->verticalSpeed = 0.f;
  TavikGamesManager::vibrationType(TavikGames::VibrateTypes::Medium);
  // The car may roll on after the tear, and with these colliders off it can't set off a finish
  // line on the way.
  if (!runner)
    for (FinishLine* f : FindObjectsOfType<FinishLine>(true)) f->SetColliderEnabled(false);
  if (GameObject* back = pickUpBackPart.get()) {
    if (back->transform()->childCount() > 0) {
      // Taken out before the back part itself moves, so that this piece does not travel along as
      // its child.
      GameObject* piece = back->transform()->GetChild(0)->gameObject();
      piece->SetActive(true);
      piece->transform()->SetParent(nullptr);
    }
    if (!runner) {
      back->transform()->SetParent(nullptr);
      if (systemCam) {
        // The camera leaves its parent and stops tracking, so it stays at the scene of the tear
        // while the car rolls on.
        systemCam->transform()->SetParent(nullptr);
        Tween::ShakePosition(systemCam->transform(), 0.1f, 0.75f, 2, 360.f);
      }
      if (thisFightTrackerCam) thisFightTrackerCam->isTrackingEnabled = false;
      // The back part falls off as a body of its own, moving only across the road.
      auto* rb = back->AddComponent<Rigidbody>();
      back->AddComponent<InterpolatedTransform>();
      rb->SetMass(40.f);
      rb->SetConstraints(8);
      if (!back->GetComponent<Collider>())
        BoxCollider::Add(back, {1.4f, 0.5f, 0.6f});  // on the car's layer, as the back part is
      // It flies off: the car's sideways and vertical motion plus a kick up and to one side.
      if (carRB) {
        Vector3 v = carRB->velocity();
        // The forward speed is left out, so the part drops behind the moving car.
        rb->SetVelocity({v.x, v.y, 0.f});
      }
      const float side = Random::Range(0.f, 1.f) < 0.5f ? -1.f : 1.f;
      // Multiplying by the mass makes the kick independent of it: the impulse of 60 sideways and
      // 200 up on 40 units of mass changes the velocity by 1.5 and 5.
      rb->AddForce(Vector3{1.5f * side, 5.f, 0.f} * rb->mass(), ForceMode::Impulse);
      if (isRearUpable && playerCar) {
        Transform* t = playerCar->transform();
        // A strain tween may still be running on this transform and would fight the jolt to -25
        // degrees and the return to level after it.
        Tween::Kill(t);
        Vector3 e = t->localEulerAngles();
        e.x = -25.f;
        Tween::LocalRotate(t, e, 0.5f).SetEase(Ease::OutQuint).OnComplete([this] {
          vibrateOn = false;
          if (playerCar) Tween::LocalRotate(playerCar->transform(), Vector3::zero(), 1.f).SetEase(Ease::InCubic);
        });
      }
    }
  }
  if (GameManager* gm = GameManager::Instance.get()) gm->GameOver();
  platform::AnalyticsParams p;
  p.Set("failed_reason", "player_rope_broken");
  // Levels count from 0 in the code and from 1 in the event.
  if (auto* a = GameServices::Get().analytics.get()) a->Event("Level_Failed", ActiveLevel() + 1, p);
  const TractionFightManager* m = Match();
  // Here the car is held with the handbrake; in the other cases it has merely lost its gas and
  // rolls out.
  if (runner || (m && m->levelEndGameManager && m->levelEndGameManager->activeInHierarchy())) StopCar();
}

void TractionSystemController::DisableSystem() {
  // Cuts the gas without braking, so the car rolls out; StopCar also sets the handbrake.
  isControlsEnabled = false;
  if (thisInputManager) thisInputManager->verticalSpeed = 0.f;
}

void TractionSystemController::StopCar() {
  isControlsEnabled = false;
  if (CustomInputManager* in = thisInputManager.get()) {
    in->verticalSpeed = 0.f;
    in->boost = 0.f;
    in->handbrake = 1.f;
  }
}

void TractionSystemController::SetEngineFlames(bool on) {
  // Remembered even when the car has no visual to show it on.
  isEngineFlameOn = on;
  // The index is -1 until SetCurrentUpgradedEngineType has run, and it may lie past the end on a
  // car with fewer visuals. Calling this every frame is fine because the visual ignores repeats.
  if (activeEngineUpgradeType >= 0 && activeEngineUpgradeType < static_cast<int>(engineUpgradeObjects.size()))
    if (PlayerUpgradedBoost* b = engineUpgradeObjects[static_cast<size_t>(activeEngineUpgradeType)].get())
      b->SetEngineFlames(on);
}

void TractionSystemController::EndTutorialSlowMotion() {
  if (slowMoInvoke_) CancelInvoke(slowMoInvoke_);
  // TutorialCheck takes any other value as an entry still pending and would never schedule a new
  // one.
  slowMoInvoke_ = 0;
  isSlowMoState = false;
}

void TractionSystemController::GiveBoost(float amount) {
  // A second boost replaces the first. If the old wait went on, its end would cut the gas in the
  // middle of the new boost.
  if (boostRoutine_) StopCoroutine(boostRoutine_);
  boostRoutine_ = 0;
  isBonusModeEnabled = true;
  // Nothing here gives the controls back; they stay off after the boost has ended.
  isControlsEnabled = false;
  boostRunning_ = true;
  if (CustomInputManager* in = thisInputManager.get()) {
    in->boost = amount;
    in->verticalSpeed = 1.f;
  }
  EnableSmokes();
  SetEngineFlames(true);
  const float wait = MatchTables::BoostDuration(amount);
  // Shared by the immediate and the delayed path, so both undo the boost in the same way.
  auto end = [this] {
    boostRoutine_ = 0;
    boostRunning_ = false;
    DisableSmokes();
    SetEngineFlames(false);
    if (CustomInputManager* in = thisInputManager.get()) {
      in->boost = 0.f;
      in->verticalSpeed = 0.f;
    }
  };
  // A boost without duration ends within this call, before any coroutine exists.
  if (wait <= 0.f) {
    end();
    return;
  }
  // Real time: the boost lasts the same in slow motion.
  boostRoutine_ = StartCoroutine([](float s, std::function<void()> fn) -> Routine {
    // The duration and the callback are parameters because a coroutine keeps its parameters in its
    // own frame. Captures would live in the temporary lambda, which is gone by the time the wait
    // ends.
    co_await WaitForSecondsRealtime(s);
    fn();
  }(wait, end));
}

void TractionSystemController::LiftBackOfTheVehicle() {
  SetConstraitsForRearingUp();
  // Keeps Update from driving the car automatically during the lift.
  _isCrush = true;
  if (CustomInputManager* in = thisInputManager.get()) in->verticalSpeed = in->boost = in->brake = 0.f;
  if (isControlsEnabled) SetEngineFlames(false);
  // Update can still write gas until shouldWait is set, about 1.15 s later, but a kinematic body
  // does not answer to forces.
  if (carRB) carRB->SetKinematic(true);
  if (!playerCar) {
    // Without a body to tilt there is no tween whose end could set this.
    shouldWait = true;
    return;
  }
  Transform* t = playerCar->transform();
  Tween::Kill(t);
  Vector3 e = t->localEulerAngles();
  e.x = 10.f;
  Tween::LocalRotate(t, e, 0.15f).SetEase(Ease::InCubic).OnComplete([this] {
    // The body may have been removed while the first tween ran.
    if (!playerCar) return;
    Vector3 e0 = playerCar->transform()->localEulerAngles();
    e0.x = 0.f;
    Tween::LocalRotate(playerCar->transform(), e0, 1.f).SetEase(Ease::InCubic).OnComplete([this] {
      shouldWait = true;
    });
  });
}

void TractionSystemController::SetVehicleBeforeLevelEnd() {
  SetConstraitsForRearingDown();
  if (thisInputManager) thisInputManager->verticalSpeed = 1.f;
  // From the next frame Update keeps the gas on by itself, whether or not the screen is touched.
  moveAutomatically = true;
  if (carRB) carRB->SetInterpolation(false);
  if (playerCar) Tween::LocalRotate(playerCar->transform(), Vector3::zero(), 1.f).SetEase(Ease::InCubic);
}

void TractionSystemController::SetVehicleForLevelEnd() {
  // Undoes what LiftBackOfTheVehicle leaves behind, the wait here and the kinematic body below, so
  // the car can move again.
  shouldWait = false;
  if (thisInputManager) thisInputManager->verticalSpeed = 1.f;
  if (carRB) carRB->SetKinematic(false);
  moveAutomatically = true;
}

void TractionSystemController::SetBattleEventAutoGas(bool on) {
  isBattleEventAutoGas = on;
  // Switching off needs no more than the flag: the next Update without touch or boost sets the gas
  // to 0 and the handbrake on in the battle event.
  if (!on) return;
  if (CustomInputManager* in = thisInputManager.get()) {
    in->handbrake = 0.f;
    in->verticalSpeed = 1.f;
  }
  SetEngineFlames(true);
}

void TractionSystemController::StopBattleRace() {
  isControlsEnabled = false;
  if (CustomInputManager* in = thisInputManager.get()) {
    in->handbrake = 1.f;
    in->verticalSpeed = 0.f;
  }
}

float TractionSystemController::GetVehicleSpeed() const {
  const CarController* v = vehicle();
  return v ? v->speed() : 0.f;
}

void TractionSystemController::SetRopePhysicsTrigger() {
  // An impulse acts once and depends on the mass: on 1000 units of mass it adds 1.5 units per
  // second upwards.
  if (carRB) carRB->AddForce(Vector3::up() * 1500.f, ForceMode::Impulse);
}
