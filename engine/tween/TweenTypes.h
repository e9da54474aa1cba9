#pragma once

namespace engine {

// How a looping tween starts its next pass.
enum class LoopType {
  Restart,      // jump back to the start value
  Yoyo,         // play backwards, then forwards again
  Incremental,  // the next pass continues from the end value by the same change
};

// Which clock drives a tween.
enum class TweenUpdate {
  Scaled,    // every frame with Time::deltaTime (follows the time scale)
  Unscaled,  // every frame with Time::unscaledDeltaTime (ignores the time scale)
  Physics,   // every physics step with Time::fixedDeltaTime
};

// How a rotation tween travels to its end.
enum class RotateMode {
  Fast,           // the shortest way between the two orientations
  FastBeyond360,  // Euler angles interpolated as given, so a turn may exceed 360 degrees
};

}  // namespace engine
