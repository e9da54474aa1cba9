/*
 * Lines the finish gate up with the finish line by copying only its z, or hides it in the battle
 * event; runner mode leaves it untouched.
 */
#include "game/economy/maps/City.h"

void City::Execute() {
  if (GameManager::IsRunnerMode() || !_finishLineReference) return;
  if (GameManager::IsBattleEventMode()) {
    _finishLineReference->SetActive(false);
    return;
  }
  if (!_finishLine) return;
  engine::Transform* r = _finishLineReference->transform();
  engine::Vector3 p = r->position();
  p.z = _finishLine->transform()->position().z;
  r->SetPosition(p);
}
