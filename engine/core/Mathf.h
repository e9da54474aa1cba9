/*
 * Stateless scalar math: clamping, blending, wrapping, angles in degrees, easing and rounding to
 * int. The larger helpers rest on the small ones: Lerp and LerpAngle limit t through Clamp01, and
 * the angle functions wrap through Repeat. SmoothDamp relies on its caller to keep the velocity
 * between calls.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

// Scalar helpers with the usual game-engine meanings.
struct Mathf {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.f;
  static constexpr float Rad2Deg = 180.f / PI;
  static constexpr float Epsilon = 1.17549435e-38f;
  static constexpr float Infinity = INFINITY;

  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  static float InverseLerp(float a, float b, float v) { return a == b ? 0.f : Clamp01((v - a) / (b - a)); }
  static float MoveTowards(float cur, float target, float maxDelta) {
    // Landing exactly on the target within reach prevents stepping past it and swinging back and
    // forth.
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
  }
  // The tolerance grows with the larger magnitude; the tiny floor lets 0 equal 0 under the strict
  // comparison.
  static bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.f);
  }
  static float Sign(float v) { return v >= 0.f ? 1.f : -1.f; }
  // Rounding down keeps negative input in range: Repeat(-30, 360) = -30 + 360 = 330.
  static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.f);
    // Folds the wrapped value at length: PingPong(5, 3) stays 5 in [0, 6], then gives 3 - |5 - 3|
    // = 1.
    return length - std::fabs(t - length);
  }
  // Shortest signed difference between two angles in degrees, in [-180, 180].
  static float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20, the shorter way round.
    if (d > 180.f) d -= 360.f;
    return d;
  }
  static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                          float maxSpeed = INFINITY) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x), the decay of a critically damped spring over this step.
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step reaches or passes the target from either side; it then lands on it.
    if ((original - current > 0.f) == (out > original)) {
      out = original;
      velocity = (out - original) / deltaTime;
    }
    return out;
  }
  static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
  static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
  static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
};

}  // namespace engine
