#pragma once
#include <cstdint>

namespace engine {

// Frame and physics timing, read by every component. The frame loop writes these fields.
struct Time {
  static inline float deltaTime = 0.f;          // scaled frame time (the fixed step inside FixedUpdate)
  static inline float unscaledDeltaTime = 0.f;  // real frame time
  static inline float fixedDeltaTime = 0.02f;   // scaled length of one physics step
  static inline float fixedUnscaledDeltaTime = 0.02f;
  static inline float timeScale = 1.f;
  static inline float maximumDeltaTime = 0.3333333f;
  static inline double time = 0.0;          // scaled seconds since start
  static inline double unscaledTime = 0.0;  // real seconds since start
  static inline double fixedTime = 0.0;
  static inline double realtimeSinceStartup = 0.0;
  static inline int64_t frameCount = 0;
  static inline int64_t fixedStepCount = 0;
  static inline bool inFixedTimeStep = false;
  // How far the frame has come past the last physics step, in steps: [0, 1).
  static inline float fixedStepAlpha = 0.f;

  static void Reset() {
    deltaTime = unscaledDeltaTime = 0.f;
    fixedDeltaTime = fixedUnscaledDeltaTime = 0.02f;
    timeScale = 1.f;
    maximumDeltaTime = 0.3333333f;
    time = unscaledTime = fixedTime = realtimeSinceStartup = 0.0;
    frameCount = fixedStepCount = 0;
    inFixedTimeStep = false;
    fixedStepAlpha = 0.f;
  }
};

}  // namespace engine
