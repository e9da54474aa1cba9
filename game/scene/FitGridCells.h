#pragma once
#include "engine/core/Component.h"

// Fits a grid of square cells (designed kCell units wide) into its parent's rectangle, as large as
// they can be up to `maxCell`: the grid keeps its cells at kCell and scales itself, so the cells'
// pictures and labels shrink with them. The garage lists fill a tall portrait screen and a short
// landscape one alike.
class FitGridCells : public engine::Component {
 public:
  static constexpr float kCell = 160.f;
  float maxCell = 200.f;
  float minCell = 40.f;
  void Update() override { Fit(); }
  void Fit();
};
