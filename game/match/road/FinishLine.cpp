/*
 * Sets the width of the line for battle events at the start, and later ends the run in one call:
 * OnChallengeFinished shows the confetti, turns the line's collider off and disables the cars of
 * all three kinds it finds in the scene.
 */
#include "game/match/road/FinishLine.h"

#include "game/levels/BossTractionSystem.h"

#include "game/core/GameManager.h"
#include "game/match/cars/AI_TractionSystem.h"
#include "engine/physics/Collider.h"
#include "game/match/cars/TractionSystemController.h"

using namespace engine;

void FinishLine::Start() {
  // Outside battle event mode the two sides stay where the scene put them.
  if (!GameManager::IsBattleEventMode()) return;
  auto setX = [](const Ref<GameObject>& g, float x) {
    if (!g) return;
    Vector3 p = g->transform()->position();
    p.x = x;
    g->transform()->SetPosition(p);
  };
  setX(_rightSide, _battleEventRightX);
  setX(_leftSide, _battleEventLeftX);
}

void FinishLine::SetColliderEnabled(bool on) {
  if (Collider* c = GetComponent<Collider>()) c->SetEnabled(on);
}

bool FinishLine::isColliderEnabled() const {
  const Collider* c = GetComponent<Collider>();
  // A line without a collider counts as disabled.
  return c && c->enabled();
}

void FinishLine::OnChallengeFinished() {
  if (confettiFX) confettiFX->SetActive(true);
  SetColliderEnabled(false);
  for (AI_TractionSystem* ai : FindObjectsOfType<AI_TractionSystem>()) ai->DisableSystem();
  for (TractionSystemController* p : FindObjectsOfType<TractionSystemController>()) p->DisableSystem();
  for (BossTractionSystem* p : FindObjectsOfType<BossTractionSystem>()) p->DisableSystem();
}
