/*
 * Places active children in equal cells by first settling the column and row counts, then aligning
 * the whole grid inside the padding, then positioning each child by its index. Apply recomputes
 * everything from the current rect and fields, so it keeps no state between calls.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::Apply() {
  auto* self = gameObject()->GetComponent<RectTransform>();
  if (!self) return;
  std::vector<RectTransform*> kids;
  for (Transform* c : gameObject()->transform()->children())
    if (c->gameObject()->activeSelf())
      if (auto* rt = c->gameObject()->GetComponent<RectTransform>()) kids.push_back(rt);
  int n = static_cast<int>(kids.size());
  if (n == 0) return;
  Rect r = self->rect();
  float innerW = r.width - padding.left - padding.right, innerH = r.height - padding.top - padding.bottom;
  int cols, rows;
  auto fitCount = [](float space, float cell, float gap) {
    // n cells need only n - 1 gaps, so one gap is added to the space: 320 with cells of 100 and
    // gaps of 10 gives 330 / 110 = 3. The small tolerance keeps an exact fit from rounding down.
    return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / std::max(1e-3f, cell + gap))));
  };
  if (constraint == Constraint::FixedColumnCount) {
    cols = std::max(1, constraintCount);
    // Division rounded up: 7 children in 3 columns need 3 rows.
    rows = (n + cols - 1) / cols;
  } else if (constraint == Constraint::FixedRowCount) {
    rows = std::max(1, constraintCount);
    cols = (n + rows - 1) / rows;
  } else if (startAxis == Axis::Horizontal) {
    // Capped at n so that alignment uses the columns really filled, not the empty ones that would
    // also fit.
    cols = std::min(n, fitCount(innerW, cellSize.x, spacing.x));
    rows = (n + cols - 1) / cols;
  } else {
    rows = std::min(n, fitCount(innerH, cellSize.y, spacing.y));
    cols = (n + rows - 1) / rows;
  }
  float gridW = cols * cellSize.x + (cols - 1) * spacing.x;
  float gridH = rows * cellSize.y + (rows - 1) * spacing.y;
  // The anchor value splits into column and row: 5 gives ac 2 and ar 1, which shifts the grid by
  // all of the spare width and half of the spare height.
  int ac = static_cast<int>(childAlignment) % 3, ar = static_cast<int>(childAlignment) / 3;
  float offX = padding.left + (innerW - gridW) * (ac * 0.5f);
  float offY = padding.top + (innerH - gridH) * (ar * 0.5f);
  bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (int i = 0; i < n; ++i) {
    int cx, cy;
    if (startAxis == Axis::Horizontal) {
      cx = i % cols;
      cy = i / cols;
    } else {
      cy = i % rows;
      cx = i / rows;
    }
    // Mirrors the cell index, so filling starts at the opposite side.
    if (fromRight) cx = cols - 1 - cx;
    if (fromBottom) cy = rows - 1 - cy;
    float x = offX + cx * (cellSize.x + spacing.x);
    float y = offY + cy * (cellSize.y + spacing.y);
    RectTransform* k = kids[static_cast<size_t>(i)];
    // x and y run right and down from the top-left, but anchored positions go up, hence the minus.
    // The pivot is what gets placed: a centred pivot in a first cell of 100 by 100 lands at (50,
    // -50).
    Vector2 pos{x + cellSize.x * k->pivot().x, -(y + cellSize.y * (1 - k->pivot().y))};
    // The setters are called on a difference, so reapplying a settled layout writes nothing.
    if (k->anchorMin() != Vector2{0, 1} || k->anchorMax() != Vector2{0, 1}) k->SetAnchors({0, 1}, {0, 1});
    if (k->sizeDelta() != cellSize) k->SetSizeDelta(cellSize);
    if (k->anchoredPosition() != pos) k->SetAnchoredPosition(pos);
  }
}

}  // namespace engine
