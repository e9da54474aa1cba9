#include "game/scene/FitGridCells.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void FitGridCells::Fit() {
  auto* grid = GetComponent<GridLayoutGroup>();
  auto* rect = GetComponent<RectTransform>();
  if (!grid || !rect) return;
  int n = 0;
  for (int i = 0; i < transform()->childCount(); ++i)
    if (transform()->GetChild(i)->gameObject()->activeSelf()) ++n;
  if (n == 0) return;
  const Vector2 size = rect->size();
  const float w = size.x - grid->padding.left - grid->padding.right;
  const float h = size.y - grid->padding.top - grid->padding.bottom;
  float best = 0.f;
  int bestCols = n;
  for (int cols = 1; cols <= n; ++cols) {
    const int rows = (n + cols - 1) / cols;
    const float s = std::min((w - grid->spacing.x * static_cast<float>(cols - 1)) / static_cast<float>(cols),
                             (h - grid->spacing.y * static_cast<float>(rows - 1)) / static_cast<float>(rows));
    if (s > best) {
      best = s;
      bestCols = cols;
    }
  }
  best = std::clamp(best, minCell, maxCell);
  grid->cellSize = {best, best};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = bestCols;
}
