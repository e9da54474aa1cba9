/*
 * Drives the opponent's car through its input component. OnEnable merges the template values, the
 * remote tables and the difficulty level into the engine, the body and the window timer; Update
 * then passes the timer's gas on while isControlsEnabled is set. Smoke, pitch tweens and hole
 * handling share the body's constraints, using the sets that Start records and the isRearUpable
 * flag.
 */
#include "game/match/cars/AI_TractionSystem.h"

#include <cmath>

#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/RemoteConfigManager.h"
#include "game/levels/BossFightManager.h"
#include "game/levels/BossTractionSystem.h"
#include "game/match/cars/AIDifficulty.h"
#include "game/match/road/CollidableObject.h"
#include "game/match/road/FinishLine.h"
#include "engine/physics/Collider.h"
#include "game/match/MatchLayers.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/TractionFightManager.h"
#include "engine/vehicle/CarController.h"
#include "game/services/GameServices.h"

using namespace engine;

namespace {
const RemoteConfigManager* Rc() { return RemoteConfigManager::Instance.get(); }
}  // namespace

CarController* AI_TractionSystem::vehicle() const { return GetComponent<CarController>(); }

void AI_TractionSystem::Awake() {
  instance = this;
  if (!AIRigidBody) AIRigidBody = GetComponent<Rigidbody>();
  if (!thisInputManager) thisInputManager = GetComponent<CustomInputManager>();
  bool burst = true;
  if (const platform::IRemoteConfig* remote = GameServices::Get().remoteConfig.get())
    burst = remote->GetBool("burst_library_on", true);
  if (AIRigidBody) AIRigidBody->SetInterpolation(false);
  if (backPart) backPart->SetInterpolation(false);
  if (burst && AI_ConPoint)
    if (Collider* c = AI_ConPoint->GetComponent<Collider>()) {
      c->SetEnabled(true);
      c->SetTrigger(true);
    }
}

// The stats start from the template's own numbers, so whatever the tables do not replace survives.
// Boss cars skip the tables but still go through ApplyDifficulty.
void AI_TractionSystem::OnEnable() {
  const RemoteConfigManager* rc = Rc();
  CarController* v = vehicle();
  AIDifficulty::Stats s;
  s.torque = v ? v->maxEngineTorque : 0.f;
  s.mass = AIRigidBody ? AIRigidBody->mass() : 0.f;
  s.topSpeed = v ? v->maxspeed : 0.f;
  s.forceMultiplier = AIForceMultiplier;
  s.gasMin = gasTimeMin;
  s.gasMax = gasTimeMax;
  s.freeMin = freeTimeMin;
  s.freeMax = freeTimeMax;
  if (rc && rc->isAIDifficulty_ModeOn && !isBossAI) {
    AIDifficulty::Tables t{rc->AICarsTorque,       rc->AICarsMass,         rc->AICarTopSpeeds,
                           rc->AIForceMultipliers, rc->AICarMinMaxGasTime, rc->AICarMinMaxFreeTime};
    AIDifficulty::ApplyTables(s, t, PrefKeys::LevelCounter.Get());
  }
  const int d = PrefKeys::AIDifLevel.Get();
  const int designIndex = GameManager::Instance ? GameManager::Instance->tmpActiveLevel : 0;
  AIDifficulty::ApplyDifficulty(s, designIndex, d, PrefKeys::AIDifLevelBoss.Get());
  if (v) {
    v->maxEngineTorque = s.torque;
    v->maxspeed = s.topSpeed;
  }
  // A mass of zero or less, for instance from a table entry, is not applied and the body keeps its
  // own.
  if (AIRigidBody && s.mass > 0.f) AIRigidBody->SetMass(s.mass);
  AIForceMultiplier = s.forceMultiplier;
  gasTimeMin = s.gasMin;
  gasTimeMax = s.gasMax;
  freeTimeMin = s.freeMin;
  freeTimeMax = s.freeMax;
  // The timer draws from its own copies, so a later change to this component's window fields has
  // no effect until the next OnEnable.
  timer.gasTimeMin = gasTimeMin;
  timer.gasTimeMax = gasTimeMax;
  timer.freeTimeMin = freeTimeMin;
  timer.freeTimeMax = freeTimeMax;
  // Reset only zeroes the elapsed time; the current gas state and the drawn lengths stay as they
  // were.
  timer.Reset();
  if (!isBossAI) {
    if (TractionFightManager* m = TractionFightManager::Instance.get())
      m->SetVehicleConnections(AI_ConPoint.get(), false);
  } else if (BossFightManager* b = BossFightManager::Instance.get()) {
    b->SetVehicleConnections(AI_ConPoint.get(), false);
  }
}

void AI_TractionSystem::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void AI_TractionSystem::Start() {
  // The car rests (kinematic) from 1.5 s on until the match releases it.
  StartCoroutine([](AI_TractionSystem* self) -> Routine {
    co_await WaitForSecondsRealtime(1.5f);
    // The flag is tested after the wait, so a car released during those 1.5 s is not frozen again.
    if (self->AIRigidBody && !self->isControlsEnabled) self->AIRigidBody->SetKinematic(true);
  }(this));
  for (auto& s : smokeFXS)
    if (s) s->transform()->SetLocalScale(Vector3::zero());
  if (isBossAI || !AIRigidBody) return;
  rearDownConstraits = AIRigidBody->constraints();
  // Subtracting 16 clears that bit only when the template has it set: 112 becomes 96. Without the
  // bit, the borrow would change higher bits.
  rearUpConstraits = rearDownConstraits - 16;
  SetConstraitsForRearingDown();
  // Read back after the call above, so it holds the set now in force: the reduced one when
  // isRotXFree and isRearUpable allowed the change, otherwise the template's.
  holeOutConstraits = AIRigidBody->constraints();
  holeInConstraits = 2;
}

void AI_TractionSystem::Update() {
  // The timer stands still while the controls are off, so a window resumes where it stopped.
  if (!isControlsEnabled) return;
  // The loser mode's "loads apart": how far the player has dragged the loads its way.
  float dist = 0.f;
  if (const TractionFightManager* m = TractionFightManager::Instance.get()) dist = m->LoadsProgress();
  const float g = timer.Tick(Time::deltaTime, dist);
  if (thisInputManager) thisInputManager->verticalSpeed = g;
}

// Puts back the constraints that Start read from the body; does nothing unless the remote
// isRotXFree flag is on and the car may rear up.
void AI_TractionSystem::SetConstraitsForRearingUp() {
  const RemoteConfigManager* rc = Rc();
  if (rc && rc->isRotXFree && isRearUpable && AIRigidBody) AIRigidBody->SetConstraints(rearDownConstraits);
}

void AI_TractionSystem::SetConstraitsForRearingDown() {
  const RemoteConfigManager* rc = Rc();
  if (rc && rc->isRotXFree && isRearUpable && AIRigidBody) AIRigidBody->SetConstraints(rearUpConstraits);
}

// forceMax remembers the last state, so a caller may repeat the same value every frame without
// restarting the one-second tweens.
void AI_TractionSystem::SetSmoke(bool enable) {
  if (enable && !forceMax) {
    forceMax = true;
    EnableSmokes();
  } else if (!enable && forceMax) {
    forceMax = false;
    DisableSmokes();
  }
}

void AI_TractionSystem::TweenPitch(float deg, bool freeAfter) {
  if (!AI_Vehicle) return;
  Transform* t = AI_Vehicle->transform();
  // Stops a pitch tween still running, so that two of them do not pull the same rotation to
  // different angles.
  Tween::Kill(t);
  Vector3 e = t->localEulerAngles();
  e.x = deg;
  auto h = Tween::LocalRotate(t, e, 1.f);
  h.SetEase(Ease::InCubic);
  // The constraints change only once the pitch has arrived, and the callback tests isRearUpable at
  // that moment, not when the tween starts.
  if (freeAfter) h.OnComplete([this] { SetConstraitsForRearingDown(); });
}

void AI_TractionSystem::EnableSmokes() {
  if (!isControlsEnabled) return;
  ++smokeStarts;
  for (auto& s : smokeFXS) {
    if (!s) continue;
    s->SetActive(true);
    Tween::Kill(s->transform());
    Tween::Scale(s->transform(), 2.f, 1.f);
  }
  if (isRearUpable) {
    SetConstraitsForRearingUp();
    TweenPitch(-15.f, false);
  }
}

void AI_TractionSystem::DisableSmokes() {
  // The effects shrink to nothing but stay active; EnableSmokes kills this tween before growing
  // them again.
  for (auto& s : smokeFXS)
    if (s) Tween::Scale(s->transform(), 0.f, 1.f);
  if (isRearUpable) TweenPitch(0.f, true);
}

void AI_TractionSystem::DisableSystem() {
  DisableSystemForBonus();
  if (AIRigidBody) AIRigidBody->SetKinematic(true);
}

// Cuts the gas but leaves the body non-kinematic, so it can still move; DisableSystem adds the
// freeze. The input is zeroed here because Update no longer writes it once the controls are off.
void AI_TractionSystem::DisableSystemForBonus() {
  timer.AI_GasEnabled = false;
  isControlsEnabled = false;
  if (thisInputManager) thisInputManager->verticalSpeed = 0.f;
}

// While the controls are enabled, the next Update overwrites verticalSpeed with the timer's gas;
// nothing in this class changes boost or handbrake afterwards.
void AI_TractionSystem::StopCar() {
  if (CustomInputManager* in = thisInputManager.get()) {
    in->verticalSpeed = 0.f;
    in->boost = 0.f;
    in->handbrake = 1.f;
  }
}

void AI_TractionSystem::HoleDetection(CollidableObject* co) {
  if (isBossAI || !co || !AIRigidBody) return;
  GameObject* x = co->CollidedObject.get();
  if (!x) return;
  if (x->CompareTag("HoleIN")) {
    // With the flag off, smoke no longer pitches the car, and the callback of the tween below
    // leaves the hole constraints in place if the car is still in the hole a second later.
    isRearUpable = false;
    TweenPitch(0.f, true);
    AIRigidBody->SetConstraints(holeInConstraits);
  } else if (x->CompareTag("HoleOut")) {
    isRearUpable = true;
    AIRigidBody->SetConstraints(holeOutConstraits);
  }
}

void AI_TractionSystem::OnPassFinish(CollidableObject* co) {
  GameObject* x = co ? co->CollidedObject.get() : nullptr;
  if (!x) return;
  if (x->layer() == MatchLayers::Finish) {
    // Turned off before the rest, so a further contact does not end the game or report the failure
    // twice.
    co->SetColliderEnabled(false);
    if (FinishLine* f = x->GetComponent<FinishLine>()) f->OnChallengeFinished();
    if (GameManager* gm = GameManager::Instance.get()) gm->GameOver();
    platform::AnalyticsParams p;
    p.Set("failed_reason", "ai_get_finish");
    // Levels are reported counting from one: activeLevel 4 is sent as 5, and 1 is sent when there
    // is no GameManager.
    const int level = GameManager::Instance ? GameManager::Instance->activeLevel + 1 : 1;
    if (auto* a = GameServices::Get().analytics.get()) a->Event("Level_Failed", level, p);
  } else if (x->layer() == MatchLayers::TapTimer) {
    if (Collider* c = x->GetComponent<Collider>()) c->SetEnabled(false);
    if (BossTractionSystem::Instance) BossTractionSystem::Instance->ActivateTapTimerForBoost();
  }
}

void AI_TractionSystem::SetChallengeFail() {
  if (!AIRigidBody) return;
  // A kinematic body does not respond to forces, and DisableSystem may have left it so; it has to
  // be released before the impulse. The launch speed depends on mass: 10000 on a mass of 1000 adds
  // 10 units per second upward.
  AIRigidBody->SetKinematic(false);
  AIRigidBody->SetConstraints(8);
  AIRigidBody->AddForce(Vector3::up() * 10000.f, ForceMode::Impulse);
}
