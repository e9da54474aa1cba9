#include "engine/ui/SafeArea.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SafeArea::Apply() {
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (!rt) return;
  const float w = static_cast<float>(std::max(1, Screen::width())),
              h = static_cast<float>(std::max(1, Screen::height()));
  const SafeInsets s = Screen::safeInsets();
  // At most half the screen on each side: insets larger than the screen leave a line, not a negative rectangle.
  const float l = std::min(s.left / w, 0.5f), r = std::min(s.right / w, 0.5f);
  const float b = std::min(s.bottom / h, 0.5f), t = std::min(s.top / h, 0.5f);
  const Vector2 mn{l, b}, mx{1.f - r, 1.f - t};
  if (rt->anchorMin() == mn && rt->anchorMax() == mx && rt->sizeDelta() == Vector2{0, 0} &&
      rt->anchoredPosition() == Vector2{0, 0})
    return;
  rt->Set(mn, mx, rt->pivot(), {0, 0}, {0, 0});
}

}  // namespace engine
