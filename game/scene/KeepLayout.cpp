/*
 * Awake records the five layout values once, and LateUpdate writes them back after the frame's
 * Update calls if any has changed. Without a RectTransform at wake, stored_ stays false and
 * nothing is restored.
 */
#include "game/scene/KeepLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void KeepLayout::Awake() {
  if (auto* rt = gameObject()->GetComponent<RectTransform>()) {
    min_ = rt->anchorMin();
    max_ = rt->anchorMax();
    pivot_ = rt->pivot();
    pos_ = rt->anchoredPosition();
    size_ = rt->sizeDelta();
    stored_ = true;
  }
}

void KeepLayout::LateUpdate() {
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (!stored_ || !rt) return;
  if (rt->anchorMin() != min_ || rt->anchorMax() != max_ || rt->pivot() != pivot_ || rt->anchoredPosition() != pos_ ||
      rt->sizeDelta() != size_)
    rt->Set(min_, max_, pivot_, pos_, size_);
}
