/*
 * Tries every column count for the active children, keeps the one allowing the largest scale, then
 * scales the whole grid and sizes its rect to match. It reruns on each update, so it follows
 * changes in child count or parent size.
 */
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
  RectTransform* parent = rect ? rect->parentRect() : nullptr;
  if (!grid || !rect || !parent) return;
  int n = 0;
  for (int i = 0; i < transform()->childCount(); ++i)
    if (transform()->GetChild(i)->gameObject()->activeSelf()) ++n;
  if (n == 0) return;
  // Work in the grid's unscaled units: the cell is kCell, the room is the parent's size.
  const Vector2 room = parent->size();
  const float pad = grid->padding.left + grid->padding.right, padV = grid->padding.top + grid->padding.bottom;
  float bestScale = 0.f;
  int bestCols = n;
  for (int cols = 1; cols <= n; ++cols) {
    const int rows = (n + cols - 1) / cols;
    const float needW = kCell * static_cast<float>(cols) + grid->spacing.x * static_cast<float>(cols - 1) + pad;
    const float needH = kCell * static_cast<float>(rows) + grid->spacing.y * static_cast<float>(rows - 1) + padV;
    const float k = std::min(room.x / needW, room.y / needH);
    // A tie keeps the smaller column count.
    if (k > bestScale) {
      bestScale = k;
      bestCols = cols;
    }
  }
  // With the default limits k stays within 0.25 to 1.25; raised to the lower limit, the cells can
  // overflow the parent.
  const float k = std::clamp(bestScale, minCell / kCell, maxCell / kCell);
  grid->cellSize = {kCell, kCell};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = bestCols;
  // Stretched over the parent: at scale k it covers the parent exactly.
  rect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchoredPosition({0.f, 0.f});
  // The delta adds to the stretched size: a room 800 wide at k = 0.5 gets 800 more, and 1600 x 0.5
  // is 800 again.
  rect->SetSizeDelta({room.x / k - room.x, room.y / k - room.y});
  transform()->SetLocalScale({k, k, 1.f});
}
