/*
 * Inline float vector maths in which operations return new values, apart from the compound
 * assignments and the writable index, which change the vector in place. The length-based helpers
 * build on magnitude or sqrMagnitude. Those that divide by a length or its square first test for
 * zero or near zero and return a fallback, while operator/ divides unchecked.
 */
#pragma once
#include <cmath>

namespace engine {

// Left-handed, y up, z forward.
struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(const Vector3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vector3& operator-=(const Vector3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  // Exact comparison per component, with no tolerance, so results that differ by rounding are
  // unequal.
  constexpr bool operator==(const Vector3&) const = default;
  // There is no range check: an index other than 0 or 1 reads z.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  // Vectors of length 1e-5 or less give zero, so the result is not always of unit length.
  Vector3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : Vector3{};
  }

  static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
  }
  static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
  // Returning target itself within reach prevents overshoot: from x = 0 towards 10 with maxDelta 3
  // gives 3, but from 9 gives exactly 10. The zero test prevents 0/0 when maxDelta is negative.
  static Vector3 MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta) {
    Vector3 d = target - cur;
    float m = d.magnitude();
    if (m <= maxDelta || m == 0.f) return target;
    return cur + d / m * maxDelta;
  }
  static Vector3 ClampMagnitude(const Vector3& v, float maxLen) {
    float m = v.magnitude();
    return m > maxLen && m > 0 ? v * (maxLen / m) : v;
  }
  static float Angle(const Vector3& a, const Vector3& b) {
    float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (d < 1e-15f) return 0.f;
    float c = Dot(a, b) / d;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    c = c < -1 ? -1 : (c > 1 ? 1 : c);
    return std::acos(c) * 57.29577951308232f;
  }
  // Dividing by the squared length of n means n need not be normalized: v (3,4,0) on n (0,2,0)
  // gives n * (8/4) = (0,4,0).
  static Vector3 Project(const Vector3& v, const Vector3& n) {
    float s = Dot(n, n);
    return s < 1e-15f ? Vector3{} : n * (Dot(v, n) / s);
  }
  // With a near-zero n, Project gives zero and v comes back unchanged.
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n) { return v - Project(v, n); }

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
};
inline constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

}  // namespace engine
