/*
 * Keeps a value inside its range and shows it through the anchors of the fill and handle. Pointer
 * positions become a fraction of the width and end in SetValue, which stores the value, updates
 * the visuals and raises the event.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::SetValue(float v, bool notify) {
  // std::clamp needs ordered bounds; sorting them allows a reversed slider, where 10 to 0 at 0.25
  // gives 7.5.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t, bool notify) { SetValue(minValue + (maxValue - minValue) * t, notify); }

void Slider::OnPointerDown(Vector2 p) {
  Selectable::OnPointerDown(p);
  SetFromPointer(p);
}
void Slider::OnDrag(Vector2 p) { SetFromPointer(p); }

void Slider::SetFromPointer(Vector2 p) {
  if (!IsInteractable()) return;
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (!rt) return;
  Affine2D inv = rt->localToScreen().Inverse();
  Vector2 local = inv.Apply(p);
  Rect r = rt->rect();
  if (r.width <= 0) return;
  // With width 200 and pivot 0.5, local x 50 gives (50 + 100) / 200 = 0.75. Drags past an edge are
  // clamped in SetValue.
  SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  if (fillRect && fillRect->alive()) {
    fillRect->SetAnchors({0, fillRect->anchorMin().y}, {t, fillRect->anchorMax().y});
  }
  if (handleRect && handleRect->alive()) {
    handleRect->SetAnchors({t, handleRect->anchorMin().y}, {t, handleRect->anchorMax().y});
  }
}

}  // namespace engine
