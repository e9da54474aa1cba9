/*
 * Gives the opponent full gas or none, 1 or 0, by comparing one running timer with the drawn
 * window lengths.
 */
#include "game/match/cars/AIWindowTimer.h"

#include "engine/core/Random.h"

void AIWindowTimer::DrawNext() {
  AI_DecisionTimer = 0.f;
  decidedGasTime = engine::Random::Range(gasTimeMin, gasTimeMax);
  decidedFreeTime = engine::Random::Range(freeTimeMin, freeTimeMax);
  AI_GasEnabled = true;
}

float AIWindowTimer::Tick(float dt, float loadDistance) {
  AI_DecisionTimer += dt;
  if (isLoserMode) {
    if (AI_DecisionTimer < kLoserFullGas) return 1.f;
    return loadDistance > kLoserDistance ? 1.f : 0.f;
  }
  if (!AI_GasEnabled) {
    if (AI_DecisionTimer > decidedFreeTime) DrawNext();
    return 0.f;
  }
  if (AI_DecisionTimer > decidedGasTime) {
    DrawNext();
    // DrawNext leaves a gas window open, so the flag is cleared after it to begin the free window
    // just drawn.
    AI_GasEnabled = false;
  }
  return 1.f;
}
