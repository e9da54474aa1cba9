#pragma once
#include "engine/core/Component.h"

// The animator of a multiplier needle: swings its object's local x between -amplitude and
// +amplitude and back. Disabling the component freezes the needle where it is.
class NeedleSwing : public engine::Component {
 public:
  float amplitude = 300.f;       // canvas units
  float secondsPerSwing = 1.2f;  // one side to the other
  float phase = 0.f;             // seconds already played

  void Update() override;
  // Local x after `seconds` of swinging (a triangle wave, so the needle spends equal time per unit).
  float PositionAt(float seconds) const;
};
