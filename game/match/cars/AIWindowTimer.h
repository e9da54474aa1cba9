#pragma once

// The opponent's decision timer: alternating gas and free windows of random length, or the loser
// behaviour of the first level. Pure state; `AI_TractionSystem` feeds it the frame time.
class AIWindowTimer {
 public:
  float gasTimeMin = 1.f, gasTimeMax = 3.f;
  float freeTimeMin = 1.f, freeTimeMax = 2.f;
  bool AI_GasEnabled = false;
  float AI_DecisionTimer = 0.f;
  float decidedGasTime = 0.f;
  float decidedFreeTime = 0.f;
  bool isLoserMode = false;

  static constexpr float kLoserFullGas = 1.25f;
  static constexpr float kLoserDistance = 20.f;

  void Reset() { AI_DecisionTimer = 0.f; }
  // Advances by dt and returns the gas for this frame. `loadDistance` is the distance between the
  // two pulled loads (used in loser mode only).
  float Tick(float dt, float loadDistance);
  // Draws the next pair of windows and opens a gas window.
  void DrawNext();
};
