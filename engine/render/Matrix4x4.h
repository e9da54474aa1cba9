#pragma once
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

// Column-major 4x4 matrix (m[column * 4 + row]), the layout GL expects.
struct Matrix4x4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4x4 Identity() { return {}; }
  static Matrix4x4 Translate(const Vector3& t);
  static Matrix4x4 Scale(const Vector3& s);
  static Matrix4x4 Rotate(const Quaternion& q);
  static Matrix4x4 TRS(const Vector3& t, const Quaternion& q, const Vector3& s);
  // GL-style projection (right-handed eye space looking down -z, clip z in [-1, 1]).
  static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector3 MultiplyPoint(const Vector3& p) const;  // with perspective divide
  Vector3 MultiplyPoint3x4(const Vector3& p) const;
  Vector3 MultiplyVector(const Vector3& v) const;
  void MultiplyPoint4(const float in[4], float out[4]) const;
  Matrix4x4 Inverse() const;
  Matrix4x4 Transposed() const;
};

}  // namespace engine
