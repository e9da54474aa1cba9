/*
 * Gives out handles for looped punches and times the removal of the rising particle.
 */
#include "game/economy/UpgradeAnimations.h"

using namespace engine;

void UpgradeAnimations::Kill(Transform* t) {}

void UpgradeAnimations::PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato,
                                   float elasticity) {}

UpgradeAnimations::Handle UpgradeAnimations::LoopPunchScaleUnscaled(Transform* t, const Vector3& punch,
                                                                    float duration, int vibrato,
                                                                    float elasticity) {
  // Pre-increment makes the first handle 1, which leaves 0 free to mean none, the result for a
  // null transform.
  static Handle next = 0;
  return t ? ++next : 0;
}

void UpgradeAnimations::Stop(Handle h) {}

void UpgradeAnimations::RiseFadeAndDestroy(GameObject* go, float rise, float duration) {
  if (go) Destroy(go, duration);
}
