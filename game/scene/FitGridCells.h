#pragma once
#include "engine/core/Component.h"

// Sizes the square cells of the grid layout on its object so that all its active children fit its
// rectangle, as large as they can be up to `maxCell`: the garage lists fill a tall portrait screen
// and a short landscape one alike.
class FitGridCells : public engine::Component {
 public:
  float maxCell = 200.f;
  float minCell = 40.f;
  void Update() override { Fit(); }
  void Fit();
};
