#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// An on/off switch. `graphic` (the check mark or knob) is shown only while on.
class Toggle : public Selectable {
 public:
  Event<bool> onValueChanged;
  Graphic* graphic = nullptr;

  bool isOn() const { return on_; }
  void SetIsOn(bool on, bool notify = true);
  void OnPointerClick() override;
  void Start() override { ApplyGraphic(); }

 private:
  void ApplyGraphic();
  bool on_ = true;
};

}  // namespace engine
