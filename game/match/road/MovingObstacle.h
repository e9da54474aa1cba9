#pragma once
#include "engine/core/Component.h"

// A piece of moving scenery; its movement starts at its first frame.
class MovingObstacle : public engine::Component {
 public:
  void Start() override { ExecuteObstacle(); }
  virtual void ExecuteObstacle() = 0;
};
