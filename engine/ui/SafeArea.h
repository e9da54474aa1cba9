#pragma once
#include "engine/core/Component.h"

namespace engine {

// Keeps this element's rectangle on the screen's safe area: its anchors span the part of its parent
// (a full-screen panel or the canvas itself) that the safe insets leave free, with no offsets. The
// layout pass applies it before anything else, so every child anchored to an edge of this element
// sits clear of notches and system bars, on every screen size and after every resize.
class SafeArea : public Component {
 public:
  void Apply();
};

}  // namespace engine
