#pragma once
#include "engine/core/Component.h"

namespace engine {

// Fades and gates a whole UI subtree: alpha multiplies into every graphic below; interactable false
// makes every Selectable below non-interactable; blocksRaycasts false lets the pointer pass through.
class CanvasGroup : public Component {
 public:
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

}  // namespace engine
