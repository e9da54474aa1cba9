/*
 * Supplies the arithmetic that ValueTweener needs for each supported value type. Startup uses Add
 * to turn a relative end into an absolute one, Apply uses Lerp for progress other than exactly 0
 * or 1, and OnIncrement uses Step to find the next loop's end. The primary template is declared
 * but not defined, so tweening a type without a specialization fails to compile.
 */
#pragma once
#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

// How each tweenable value type interpolates, adds (relative tweens) and steps (incremental loops).
template <class T>
struct TweenValueTraits;

template <>
struct TweenValueTraits<float> {
  static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
  static float Add(float a, float b) { return a + b; }
  // Moves value on by one start-to-end span: a loop from 2 to 5 calls Step(2, 5, 5) and gets 8, so
  // the next loop runs from 5 to 8.
  static float Step(float start, float end, float value) { return value + (end - start); }
};

template <>
struct TweenValueTraits<int> {
  static int Lerp(int a, int b, float t) {
    // Working in double keeps the difference of two large ints from overflowing, and lround rounds
    // halves away from zero, so 0 to 5 at t 0.5 gives 3.
    return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * t));
  }
  static int Add(int a, int b) { return a + b; }
  static int Step(int start, int end, int value) { return value + (end - start); }
};

template <>
struct TweenValueTraits<Vector2> {
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  static Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
  static Vector2 Step(Vector2 start, Vector2 end, Vector2 value) { return value + (end - start); }
};

template <>
struct TweenValueTraits<Vector3> {
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return Vector3::LerpUnclamped(a, b, t); }
  static Vector3 Add(const Vector3& a, const Vector3& b) { return a + b; }
  static Vector3 Step(const Vector3& start, const Vector3& end, const Vector3& value) { return value + (end - start); }
};

template <>
struct TweenValueTraits<Color> {
  static Color Lerp(const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, t); }
  static Color Add(const Color& a, const Color& b) { return a + b; }
  static Color Step(const Color& start, const Color& end, const Color& value) { return value + (end - start); }
};

// Orientations travel the shortest way; a relative end is a rotation applied after the start.
template <>
struct TweenValueTraits<Quaternion> {
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return Quaternion::SlerpUnclamped(a, b, t);
  }
  static Quaternion Add(const Quaternion& a, const Quaternion& b) { return (a * b).normalized(); }
  static Quaternion Step(const Quaternion& start, const Quaternion& end, const Quaternion& value) {
    // Inverse(start) * end is the turn from start to end; multiplying it on the right applies it
    // in value's own frame. Normalizing stops rounding errors from building up over many loops.
    return (value * (Quaternion::Inverse(start) * end)).normalized();
  }
};

}  // namespace engine
