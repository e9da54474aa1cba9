#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

bool Graphic::Raycast(Vector2 p) const {
  RectTransform* rt = rectTransform();
  return rt && rt->ContainsScreenPoint(p);
}

Color Graphic::EffectiveTint() const {
  for (const Transform* t = gameObject()->transform(); t; t = t->parent())
    if (auto* s = t->gameObject()->GetComponent<Selectable>(); s && s->enabled()) {
      // A disabled control greys out as a whole (its icon and label too); the pressed tint only
      // touches the control's own target graphic.
      if (!s->IsInteractable()) return s->disabledColor;
      if (s->targetGraphic() == this) return s->CurrentTint();
      return Color::white();
    }
  return Color::white();
}

}  // namespace engine
