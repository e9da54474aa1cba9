#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenHandle.h"

// The animation steps the result screens and the offers share.
class UIAnimations {
 public:
  // Scale 0, activate, scale to 1 over 0.5 s (out-back) after 0.1 s.
  static engine::TweenHandle ScaleIn(engine::GameObject* go);
  // A scale punch of 0.1 for 1 s (vibrato 1, elasticity 1), looping forever, after a 1 s delay.
  static engine::TweenHandle AttentionPunch(engine::Transform* t);
  // Kills the target's tweens, resets its scale to 1, then punches the scale by punchPower.
  static engine::TweenHandle PunchUIElement(engine::Transform* target, float punchPower, float duration, int vibrato,
                                            float elasticity);
  // The button punch (0.25, 0.15 s, 1, 1).
  static engine::TweenHandle PunchButton(engine::Transform* target) {
    return PunchUIElement(target, 0.25f, 0.15f, 1, 1.f);
  }
  // Scale 0, activate, scale to `multiplier` over 0.5 s (out-back) after 0.1 s; with isPunch also
  // the attention punch.
  static void CustomButtonAnimation(engine::GameObject* target, bool isPunch, float multiplier);
  // Scale 0, activate, scale to 1 over 0.5 s (out-back) after `delay`.
  static engine::TweenHandle ShowAfter(engine::GameObject* go, float delay);
};
