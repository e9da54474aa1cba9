#pragma once
#include "game/match/road/MovingObstacle.h"

// A wall that moves up and down (physics-step tweens).
class MovingWall : public MovingObstacle {
 public:
  int _direction = 1;
  float _moveDistance = 2.f, _delay = 0.5f, _movingSpeed = 5.f;
  void ExecuteObstacle() override;

 private:
  void Move(float sign);
};
