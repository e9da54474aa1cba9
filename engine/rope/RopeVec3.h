/*
 * Plain value arithmetic for vectors and rotations, with no shared state. Vector operators return
 * new values, while the compound forms change the object in place and return it. The quaternion
 * type rests on the vector type: it rotates through the cross product and builds itself from a
 * normalized axis.
 */
#pragma once
// Small 3-vector used by the rope solver, so the rope core needs nothing but the standard library.
#include <cmath>

namespace engine {

struct RopeVec3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;

  constexpr RopeVec3() = default;
  constexpr RopeVec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

  constexpr RopeVec3 operator+(const RopeVec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr RopeVec3 operator-(const RopeVec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr RopeVec3 operator-() const { return {-x, -y, -z}; }
  constexpr RopeVec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr RopeVec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  RopeVec3& operator+=(const RopeVec3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  RopeVec3& operator-=(const RopeVec3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  RopeVec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }

  static constexpr float dot(const RopeVec3& a, const RopeVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr RopeVec3 cross(const RopeVec3& a, const RopeVec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  float length() const { return std::sqrt(dot(*this, *this)); }
  // At a length of 1e-12 or less the result is the zero vector, so a caller can get length 0
  // instead of 1.
  RopeVec3 normalized() const {
    float l = length();
    return l > 1e-12f ? *this / l : RopeVec3{};
  }
  // `t` is not clamped; 1.5 lands half the distance beyond `b`.
  static constexpr RopeVec3 lerp(const RopeVec3& a, const RopeVec3& b, float t) { return a + (b - a) * t; }
};

inline constexpr RopeVec3 operator*(float s, const RopeVec3& v) { return v * s; }

// Rotation as a unit quaternion (x, y, z, w), for link transforms.
struct RopeQuat {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
  // Holds only for a unit quaternion. A quarter turn about z, (0, 0, 0.7071, 0.7071), takes (1, 0,
  // 0) to t = (0, 1.4142, 0); the sum is then (1, 0, 0) + (0, 1, 0) + (-1, 0, 0) = (0, 1, 0).
  RopeVec3 rotate(const RopeVec3& v) const {
    RopeVec3 u{x, y, z};
    RopeVec3 t = RopeVec3::cross(u, v) * 2.0f;
    return v + t * w + RopeVec3::cross(u, t);
  }
  // Order matters: the product turns by `q` first and by this rotation second.
  RopeQuat operator*(const RopeQuat& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // With a zero axis the vector part is zero, which rotate() treats as no turn.
  static RopeQuat axisAngle(const RopeVec3& axis, float radians) {
    RopeVec3 a = axis.normalized();
    float s = std::sin(radians * 0.5f);
    return {a.x * s, a.y * s, a.z * s, std::cos(radians * 0.5f)};
  }
};

}  // namespace engine
