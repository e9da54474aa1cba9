#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A push button: a click is a press and a release over it while it is interactable.
class Button : public Selectable {
 public:
  Event<> onClick;
  // Fires onClick when interactable; returns whether it fired.
  bool Press();
  void OnPointerClick() override { Press(); }
  int clickCount() const { return clicks_; }

 private:
  int clicks_ = 0;
};

}  // namespace engine
