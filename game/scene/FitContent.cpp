/*
 * Sets one uniform scale from the ratio of the parent's size to its own.
 */
#include "game/scene/FitContent.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void FitContent::LateUpdate() {
  auto* rt = GetComponent<RectTransform>();
  Transform* parent = transform()->parent();
  auto* prt = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
  if (!rt || !prt) return;
  const Vector2 own = rt->size(), room = prt->size();
  if (own.x <= 0.f || own.y <= 0.f) return;
  // A 1000 x 2000 layout in a 1500 x 1000 parent gets min(1, 1.5, 0.5) = 0.5.
  const float s = std::min({1.f, room.x / own.x, room.y / own.y});
  transform()->SetLocalScale({s, s, 1.f});
}
