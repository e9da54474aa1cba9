/*
 * Switches a material index when an object tagged MainCamera enters or leaves a trigger, and
 * ignores other contacts.
 */
#include "game/match/FadeObstacle.h"

#include "engine/core/GameObject.h"
#include "game/match/MatchCollider.h"

using namespace engine;

void FadeObstacle::OnMatchContact(const MatchContact& c) {
  if (!c.trigger || !c.other || !c.other->gameObject()->CompareTag("MainCamera")) return;
  if (c.phase == ContactPhase::Enter) currentMaterial = _materials[1];
  else if (c.phase == ContactPhase::Exit) currentMaterial = _materials[0];
}
