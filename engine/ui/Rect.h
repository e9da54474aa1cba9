/*
 * Provides the plain 2D geometry values: a rectangle stored as corner and size, and an affine map
 * that can be built, combined, applied and inverted. Both are simple values whose methods return
 * new results and leave the operands alone.
 */
#pragma once
#include <algorithm>

#include "engine/core/Vector2.h"

namespace engine {

// An axis-aligned rectangle: x, y is the minimum (bottom-left) corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  // Expects mn to be the lower corner; swapped corners give a negative size, and Contains then
  // fails for every point.
  static Rect MinMax(Vector2 mn, Vector2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  // All four edges count as inside, so a point on a shared edge belongs to both neighbours.
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static Affine2D Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static Affine2D Rotate(float radians);
  static Affine2D TRS(Vector2 t, float radians, Vector2 s);
  // The product applies o first and then this map, so the order of the factors matters.
  Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves out the translation, as suits directions and sizes.
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float determinant() const { return a * d - b * c; }
  // Inverse; a degenerate map (scale 0) inverts to all zeros.
  Affine2D Inverse() const {
    float det = determinant();
    if (det > -1e-12f && det < 1e-12f) return {0, 0, 0, 0, 0, 0};
    float inv = 1.f / det;
    Affine2D r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
    // Undoes the translation after the linear part has been inverted: for scale 2 and tx 6, r.a is
    // 0.5 and r.tx is -3, so 10 maps back to 2.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
};

inline Affine2D Affine2D::Rotate(float rad) {
  float cs = __builtin_cosf(rad), sn = __builtin_sinf(rad);
  return {cs, sn, -sn, cs, 0, 0};
}
// Scales first, then rotates, then translates: (1, 0) with scale 2, a quarter turn and t (5, 0)
// goes to (2, 0), (0, 2) and finally (5, 2).
inline Affine2D Affine2D::TRS(Vector2 t, float rad, Vector2 s) { return Translate(t) * Rotate(rad) * Scale(s); }

}  // namespace engine
