/*
 * Switches a sign's first child on or off each frame from the state of the match, the game and the
 * player's car.
 */
#include "game/scene/MatchSignGate.h"

#include "game/core/GameManager.h"
#include "game/match/TractionFightManager.h"
#include "game/match/cars/TractionSystemController.h"

using namespace engine;

// The order matters: the bonus stage is decided before the general isPlaying test, and the later
// test on isTractionStarted covers the countdown, when play is on but the pull is not.
bool MatchSignGate::Applies() const {
  if (hideWhile && hideWhile->activeInHierarchy()) return false;
  const GameManager* gm = GameManager::Instance.get();
  const TractionFightManager* m = TractionFightManager::Instance.get();
  const TractionSystemController* car = TractionSystemController::Instance.get();
  if (!gm || !m || !car || car->isTeared || car->isFail) return false;
  if (m->isBonusStageStarted) return showInBonusStage && gm->isPlaying;
  if (!gm->isPlaying) return showBeforeStart && !gm->_isGameFinished && GameManager::isPlayerWon == 0;
  if (!m->isTractionStarted) return showBeforeStart;
  return true;
}

void MatchSignGate::LateUpdate() {
  if (transform()->childCount() == 0) return;
  GameObject* sign = transform()->GetChild(0)->gameObject();
  const bool want = Applies();
  if (sign->activeSelf() != want) sign->SetActive(want);
}
