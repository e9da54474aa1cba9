/*
 * Moves its object's local x along a triangle wave by adding deltaTime to phase and asking
 * PositionAt for the place.
 */
#include "game/ui/NeedleSwing.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

using namespace engine;

float NeedleSwing::PositionAt(float seconds) const {
  if (secondsPerSwing <= 0.f) return 0.f;
  // Start upright and move right first.
  const float period = 2.f * secondsPerSwing;
  // At 0.6 s with the default 1.2, u is 0.5 and the needle reaches +amplitude.
  float u = std::fmod(seconds + 0.25f * period, period) / period;  // 0..1
  if (u < 0.f) u += 1.f;
  const float tri = u < 0.5f ? (4.f * u - 1.f) : (3.f - 4.f * u);  // -1..1
  return amplitude * tri;
}

void NeedleSwing::Update() {
  phase += Time::deltaTime;
  Transform* t = gameObject()->transform();
  Vector3 p = t->localPosition();
  p.x = PositionAt(phase);
  t->SetLocalPosition(p);
}
