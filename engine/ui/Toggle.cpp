/*
 * Flips a stored state on click, shows or hides the graphic to match, and can raise the event when
 * the state changes.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on, bool notify) {
  if (on == on_) return;
  on_ = on;
  ApplyGraphic();
  if (notify) onValueChanged.Invoke(on_);
}

void Toggle::OnPointerClick() {
  if (IsInteractable()) SetIsOn(!on_);
}

void Toggle::ApplyGraphic() {
  if (graphic && graphic->alive()) graphic->SetEnabled(on_);
}

}  // namespace engine
