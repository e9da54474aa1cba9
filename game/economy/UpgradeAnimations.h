#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

// The tweens of the upgrade panel, in one place: button punches, the strength button's attention
// loop and the rising particle. Until the engine's tween module is in, punches leave the scale
// where it is (a punch ends where it started) and the particle simply goes after its flight time.
class UpgradeAnimations {
 public:
  // A running looped animation; 0 = none.
  using Handle = uint64_t;

  // Stops every scale tween on `t`.
  static void Kill(engine::Transform* t);
  // Punches the scale by `punch` and back over `duration` seconds (scaled time).
  static void PunchScale(engine::Transform* t, const engine::Vector3& punch, float duration, int vibrato,
                         float elasticity);
  // The same, looping forever on unscaled time with a linear ease.
  static Handle LoopPunchScaleUnscaled(engine::Transform* t, const engine::Vector3& punch, float duration,
                                       int vibrato, float elasticity);
  static void Stop(Handle h);
  // Fades the object's image to alpha 0 and moves it `rise` units up, both out-cubic over
  // `duration` seconds, then destroys it.
  static void RiseFadeAndDestroy(engine::GameObject* go, float rise, float duration);
};
