/*
 * Switches the material index when a collider tagged MainCamera enters or leaves the trigger;
 * contacts from other colliders leave it as it was.
 */
#include "game/match/road/FadeObstacle.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

using namespace engine;

namespace {
bool IsCamera(Collider* c) { return c && c->gameObject()->CompareTag("MainCamera"); }
}  // namespace

void FadeObstacle::OnTriggerEnter(Collider* other) {
  if (IsCamera(other)) currentMaterial = _materials[1];
}

void FadeObstacle::OnTriggerExit(Collider* other) {
  if (IsCamera(other)) currentMaterial = _materials[0];
}
