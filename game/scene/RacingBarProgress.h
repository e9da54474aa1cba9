#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// The progress bar of the match, live: its left end is the opponent's finish line, its right end
// the player's, the green fill reaches the middle of the two coupled loads and a marker rides on
// the bar for each load (blue: the player's, red: the opponent's). Read from the match every frame.
class RacingBarProgress : public engine::Component {
 public:
  engine::Ref<engine::Image> fill;
  engine::Ref<engine::RectTransform> playerMark, aiMark;
  void LateUpdate() override;
  // Where z lies between the opponent's finish (0) and the player's (1), clamped; 0.5 when the
  // two lines coincide.
  static float Fraction(float aiFinishZ, float playerFinishZ, float z);
};
