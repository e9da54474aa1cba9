/*
 * Declares the rotation type used for composing, applying and blending orientations. Values are
 * plain data with no enforced length, so code that fills the components directly must keep them at
 * unit length or call normalized. Default construction yields the identity, which leaves vectors
 * unchanged.
 */
#pragma once
#include "engine/core/Vector3.h"

namespace engine {

// Unit quaternion. Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw).
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // Compares components exactly, so q and -q differ here although they rotate alike; Angle treats
  // them as equal.
  constexpr bool operator==(const Quaternion&) const = default;

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  Quaternion operator*(const Quaternion& q) const;
  Vector3 operator*(const Vector3& v) const;

  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
  static Quaternion AngleAxis(float deg, const Vector3& axis);
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  // Negating the vector part inverts only a unit quaternion, since nothing divides by the squared
  // length.
  static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
  // For unit inputs this is the cosine of half the angle between them, up to sign.
  static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Angle(const Quaternion& a, const Quaternion& b);
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

  Quaternion normalized() const;
  // Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;
};

}  // namespace engine
