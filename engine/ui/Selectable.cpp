/*
 * Decides whether a control may react and which tint it shows, based on its own flags and the
 * CanvasGroups above it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

Graphic* Selectable::targetGraphic() const {
  if (target_ && target_->alive()) return target_;
  return gameObject()->GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
  if (!interactable || !enabled() || !gameObject()->activeInHierarchy()) return false;
  for (const Transform* t = gameObject()->transform(); t; t = t->parent()) {
    auto* g = t->gameObject()->GetComponent<CanvasGroup>();
    if (g && g->enabled()) {
      if (!g->interactable) return false;
      // The group's own flag has already been checked; only the groups above it are skipped.
      if (g->ignoreParentGroups) break;
    }
  }
  return true;
}

Color Selectable::CurrentTint() const {
  // Disabled takes precedence over pressed.
  if (!IsInteractable()) return disabledColor;
  return isPressed() ? pressedColor : normalColor;
}

}  // namespace engine
