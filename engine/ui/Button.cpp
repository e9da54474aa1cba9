/*
 * Counts a click and fires onClick while the button is interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

bool Button::Press() {
  if (!IsInteractable()) return false;
  // Counted before the event, so listeners already see the new clickCount.
  ++clicks_;
  onClick.Invoke();
  return true;
}

}  // namespace engine
