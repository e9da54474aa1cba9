#pragma once
#include "game/match/road/MovingObstacle.h"

// A ramp that tilts back and forth about its right axis (physics-step tweens).
class MovingRamp : public MovingObstacle {
 public:
  float _angle = 15.f, _delay = 0.5f, _speed = 5.f;
  int _direction = 1;
  void ExecuteObstacle() override;

 private:
  void Tilt(float sign);
};
