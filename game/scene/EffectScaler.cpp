/*
 * Drives a particle effect's rate and size from a scale, multiplying values captured once at start
 * so that repeated updates never compound.
 */
#include "game/scene/EffectScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

void EffectScaler::Start() {
  if (!effect) effect = GetComponent<ParticleSystem>();
  if (effect && !captured_) {
    baseRate = effect->rateOverTime;
    baseSizeMin = effect->startSizeMin;
    baseSizeMax = effect->startSizeMax;
    captured_ = true;
  }
  LateUpdate();
}

void EffectScaler::LateUpdate() {
  if (!effect || !captured_) return;
  const Transform* s = source ? source : transform();
  const float k = fullScale > 0.f ? std::clamp(std::fabs(s->localScale().x) / fullScale, 0.f, 1.5f) : 0.f;
  share_ = k;
  // With fullScale 2 and a local x scale of 1, k is 0.5 and emission halves; below 0.02 it stops,
  // while size keeps a 5% floor.
  effect->rateOverTime = k < 0.02f ? 0.f : baseRate * k;
  effect->startSizeMin = baseSizeMin * std::max(k, 0.05f);
  effect->startSizeMax = baseSizeMax * std::max(k, 0.05f);
}
