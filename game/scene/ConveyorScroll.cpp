/*
 * Recomputes the position of every child mark from its index and the strip's offset each frame, so
 * no error builds up over time.
 */
#include "game/scene/ConveyorScroll.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "game/match/road/MovingTexture.h"

using namespace engine;

void ConveyorScroll::LateUpdate() {
  if (!strip || spacing <= 0.f) return;
  const float shift = std::fmod(strip->offset.y * spacing, spacing);
  Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i) {
    Transform* c = t->GetChild(i);
    float z = -0.5f * length + spacing * static_cast<float>(i) + shift;
    // fmod keeps the sign of its first argument, so ten lengths are added to make it positive.
    // With length 6, a mark at z -3.5 gives 59.5, remainder 5.5, and reappears at 2.5.
    z = std::fmod(z + 0.5f * length + 10.f * length, length) - 0.5f * length;
    Vector3 p = c->localPosition();
    p.z = z;
    c->SetLocalPosition(p);
  }
}
