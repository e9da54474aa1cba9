/*
 * Both methods remember the anchor and copy its pose once; a null anchor clears the reference and
 * leaves the tracker where it stands.
 */
#include "game/match/ObjectTracker.h"

using namespace engine;

void ObjectTracker::SetDefaultPlacement(GameObject* anchor) {
  defaultPlacement = anchor;
  if (anchor) transform()->SetPositionAndRotation(anchor->transform()->position(), anchor->transform()->rotation());
}

void ObjectTracker::GoToStartPos(GameObject* anchor) {
  startPos = anchor;
  if (anchor) transform()->SetPositionAndRotation(anchor->transform()->position(), anchor->transform()->rotation());
}
