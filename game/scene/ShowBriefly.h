#pragma once
#include "engine/core/Component.h"

// A pop-up sign: whenever the object is shown it grows in with a little overshoot and hides itself
// again after `seconds`, both on the real clock (it keeps its pace in slow motion).
class ShowBriefly : public engine::Component {
 public:
  float seconds = 1.6f;
  float growSeconds = 0.35f;
  void OnEnable() override;
  void Update() override;

 private:
  float shown_ = 0.f;
};
