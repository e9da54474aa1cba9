/*
 * Compares the root canvas's width with its height on each update and copies the matching list of
 * places onto the elements when the shape differs from appliedShape, whose initial -1 forces the
 * first layout.
 */
#include "game/scene/GarageScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

using namespace engine;

void GarageScreenLayout::Update() {
  RectTransform* rt = GetComponent<RectTransform>();
  Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
  if (!canvas) return;
  const Vector2 units = canvas->sizeInUnits();
  // A square canvas counts as portrait.
  const int shape = units.x > units.y ? 1 : 0;
  if (shape != appliedShape) Apply(shape == 1);
}

void GarageScreenLayout::Apply(bool isLandscape) {
  for (const Place& p : isLandscape ? landscape : portrait)
    if (p.rect) p.rect->Set(p.anchorMin, p.anchorMax, p.pivot, p.position, p.size);
  appliedShape = isLandscape ? 1 : 0;
}
