/*
 * Toggles the children rather than its own object, which would stop LateUpdate from ever showing
 * them again.
 */
#include "game/scene/HideWhileShown.h"

#include "engine/core/Transform.h"

using namespace engine;

void HideWhileShown::LateUpdate() {
  const bool show = !(other && other->activeInHierarchy());
  for (Transform* c : transform()->children())
    if (c->gameObject()->activeSelf() != show) c->gameObject()->SetActive(show);
}
