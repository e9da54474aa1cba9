/*
 * Swings the wrecking balls to and fro and ends the level when one hits the player's side. A
 * routine started by StartWBallSystem swings every rig, waits, and flips the direction. OnBallHit
 * handles a relay's report, and isSystemOver ties the two together: it stops the loop and lets a
 * level fail once.
 */
#include "game/match/road/WreckingBallSystemController.h"

#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/match/road/CollidableObject.h"
#include "engine/physics/Collider.h"
#include "game/match/MatchLayers.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/cameras/ObjectTracker.h"
#include "engine/physics/Physics.h"
#include "engine/rope/RopeSolver.h"
#include "game/match/TractionFightManager.h"
#include "game/match/cars/TractionSystemController.h"
#include "game/services/GameServices.h"
#include "game/services/SFXMenager.h"

using namespace engine;

void WreckingBallSystemController::Start() {
  if (TractionFightManager* m = TractionFightManager::Instance.get(); m && m->gameCam)
    systemCam = m->gameCam->gameObject();
  if (selectedWBallTheme) Instantiate(selectedWBallTheme, transform());
}

void WreckingBallSystemController::StartWBallSystem() {
  // A second call would start a second loop flipping the same direction flag.
  if (routine_) return;
  // The object is passed as a parameter because a coroutine keeps its parameters, while captures
  // would die with the temporary lambda.
  routine_ = StartCoroutine([](WreckingBallSystemController* self) -> Routine {
    while (!self->isSystemOver) {
      for (auto& b : self->wreckingBalls)
        if (b) self->Swing(b.get());
      // By default a new swing starts every 1.5 + 1 = 2.5 seconds.
      co_await WaitForSeconds(self->oscillationTime + self->oscillationPeriod);
      self->isOscillationBack = !self->isOscillationBack;
    }
  }(this));
}

void WreckingBallSystemController::Swing(GameObject* rig) {
  Transform* t = rig->transform();
  if (t->childCount() < 4) return;
  Transform* pivot = t->GetChild(0);
  Transform* pose = t->GetChild(isOscillationBack ? 2 : 1);
  Transform* warning = t->GetChild(3);
  warning->SetLocalScale(Vector3::zero());
  auto seq = Tween::NewSequence();
  seq.Append(Tween::Scale(warning, 0.5f, 0.25f).SetEase(Ease::OutBack));
  seq.AppendInterval(1.f);
  seq.Append(Tween::Scale(warning, 0.f, 0.25f).SetEase(Ease::InBack));
  // This runs beside the warning sequence, not after it. The sign takes 0.25 + 1 + 0.25 = 1.5
  // seconds, which equals the default swing time.
  Tween::LocalRotate(pivot, pose->localRotation(), oscillationTime).SetEase(Ease::InOutQuart);
}

void WreckingBallSystemController::OnBallHit(CollidableObject* co) {
  GameObject* x = co ? co->CollidedObject.get() : nullptr;
  if (!x) return;
  Rigidbody* rb = x->GetComponentInParent<Rigidbody>();
  if (rb) {
    // Whatever body is hit is released to physics, even when the hit does not end the level.
    rb->SetUseGravity(true);
    rb->SetKinematic(false);
    rb->SetConstraints(0);
    if (systemCam) Tween::ShakePosition(systemCam->transform(), 0.25f, 0.75f, 2, 360.f);
    const bool playerCar = x->GetComponentInParent<TractionSystemController>() != nullptr;
    // One crash can report several contacts; the flag lets the first one count and send the event.
    if (!isSystemOver && (playerCar || x->layer() == MatchLayers::Player_Pulled)) {
      isSystemOver = true;
      ++failCount;
      if (GameManager::Instance) GameManager::Instance->GameOver();
      platform::AnalyticsParams p;
      p.Set("failed_reason", "wrecking_ball");
      const int level = GameManager::Instance ? GameManager::Instance->activeLevel + 1 : 1;
      if (auto* a = GameServices::Get().analytics.get()) a->Event("Level_Failed", level, p);
      if (SFXMenager::instance) SFXMenager::instance->PlayCrashSound();
      if (TractionSystemController* tsc = TractionSystemController::Instance.get()) tsc->DisableSystem();
    }
  }
  // Wooden parts held by fixed joints fall apart with the set dressing of the level.
  if (x->CompareTag("Wood") && !isWoodsHit) {
    // The sound plays for the first wooden part hit, not for each.
    isWoodsHit = true;
    if (SFXMenager::instance) SFXMenager::instance->PlayWoodsDestroySound();
  }
}

void WreckingBallSystemController::StopBallDetections() {
  // The flag ends the swing loop at its next check, and a late hit can no longer fail the level.
  isSystemOver = true;
  for (auto& b : wreckingBalls)
    if (b)
      for (Collider* c : b->GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
}
