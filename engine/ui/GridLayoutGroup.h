#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Text.h"

namespace engine {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Lays its active children out in a grid of equal cells, filling rows (or columns) from the start
// corner. Children get anchors and pivot at the top-left, sizeDelta = cellSize. Applied by the UI
// layout pass every frame (and on demand with Apply()).
class GridLayoutGroup : public Component {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  RectOffset padding;
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void Apply();
};

}  // namespace engine
