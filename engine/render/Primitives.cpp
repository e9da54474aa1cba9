/*
 * Builds the stock meshes. Curved shapes hand Grid a function from two 0-to-1 fractions to a
 * position and normal, while flat faces go through Quad and Tri with vertices of their own.
 * Builders care about correct normals but not about triangle order, because Finish turns each
 * triangle to agree with its normals before it marks the mesh changed. Shared builds one mesh per
 * type on first request, attaches its coarser LODs and hands the same object to every later
 * caller.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

// Corners go around the edge in order, since the split runs along a-c. Fresh vertices for each
// face keep its normal flat and its edges hard.
void Quad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
  uint32_t i = static_cast<uint32_t>(m.vertices.size());
  m.vertices.insert(m.vertices.end(), {a, b, c, d});
  m.normals.insert(m.normals.end(), {n, n, n, n});
  m.uv.insert(m.uv.end(), {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}});
  m.indices.insert(m.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}
void Tri(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 n) {
  uint32_t i = static_cast<uint32_t>(m.vertices.size());
  m.vertices.insert(m.vertices.end(), {a, b, c});
  m.normals.insert(m.normals.end(), {n, n, n});
  m.uv.insert(m.uv.end(), {Vector2{0, 0}, Vector2{1, 0}, Vector2{0.5f, 1}});
  m.indices.insert(m.indices.end(), {i, i + 1, i + 2});
}
// Winding is repaired first so that the version bump covers the final indices. MarkChanged also
// clears the LODs, so they can be attached only after this returns.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const char* name) {
  m->name = name;
  m->FixWinding();
  m->MarkChanged();
  return m;
}
// A (rows+1) x (cols+1) grid of vertices from a function returning position and normal.
template <class F>
void Grid(Mesh& m, int rows, int cols, F f) {
  // Offsets the new indices, so a grid can be added to a mesh that already has vertices, as
  // RoundedBox does for each face.
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) {
      Vector3 p, n;
      // Both fractions reach exactly 1, so on a closed shape the last column repeats the first
      // one's place. That duplicate lets u end at 1 instead of jumping back to 0 across the seam.
      // rows and cols must be at least 1, which callers ensure.
      f(static_cast<float>(r) / rows, static_cast<float>(c) / cols, p, n);
      m.vertices.push_back(p);
      m.normals.push_back(n);
      m.uv.push_back({static_cast<float>(c) / cols, static_cast<float>(r) / rows});
    }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // With cols = 2 and base = 0, the cell at r = 1, c = 0 has corners 3, 4, 6 and 7, giving
      // triangles (3, 6, 4) and (4, 6, 7).
      uint32_t i0 = base + static_cast<uint32_t>(r * (cols + 1) + c), i1 = i0 + 1;
      uint32_t i2 = i0 + static_cast<uint32_t>(cols + 1), i3 = i2 + 1;
      m.indices.insert(m.indices.end(), {i0, i2, i1, i1, i2, i3});
    }
}
}  // namespace

// Uses 24 vertices instead of 8, because each corner needs a separate normal for each of its three
// faces.
std::shared_ptr<Mesh> Primitives::Box(Vector3 s) {
  auto m = std::make_shared<Mesh>();
  Vector3 h = s * 0.5f;
  Quad(*m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
  Quad(*m, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});
  Quad(*m, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
  Quad(*m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0});
  Quad(*m, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
  Quad(*m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
  return Finish(m, "Box");
}

// Lays a grid on each face of the sharp box, then pulls every vertex to distance r from an inner
// box that is smaller by r on each side. Flat areas stay in place while edges and corners become
// round.
std::shared_ptr<Mesh> Primitives::RoundedBox(Vector3 s, float radius, int seg) {
  auto m = std::make_shared<Mesh>();
  Vector3 h = s * 0.5f;
  // A radius above the smallest half extent would turn the inner box inside out. Sizes must not be
  // negative, as std::clamp needs its low bound at or below its high one.
  float r = std::clamp(radius, 0.f, std::min({h.x, h.y, h.z}));
  seg = std::max(1, seg);
  Vector3 a{h.x - r, h.y - r, h.z - r};
  // Coordinates along one axis: the rounded band at each end, flat in between.
  auto axis = [&](float half, float inner) {
    std::vector<float> v;
    // Cosine spacing places the cuts by angle. For half 0.5, inner 0.35 and seg 2 the list is
    // -0.5, -0.456, -0.35, 0.35, 0.456, 0.5.
    for (int k = 0; k <= seg; ++k) v.push_back(-inner - (half - inner) * std::cos(0.5f * kPi * k / seg));
    for (int k = seg; k >= 0; --k) v.push_back(inner + (half - inner) * std::cos(0.5f * kPi * k / seg));
    return v;
  };
  std::array<std::vector<float>, 3> ax = {axis(h.x, a.x), axis(h.y, a.y), axis(h.z, a.z)};
  std::array<float, 3> hh = {h.x, h.y, h.z}, aa = {a.x, a.y, a.z};
  for (int face = 0; face < 6; ++face) {
    // Faces come in +/- pairs per axis: face 3 gives n = 1 and sign -1, the -y side, with u = 2
    // and w = 0 spanning it.
    int n = face / 2;
    float sign = (face % 2) ? -1.f : 1.f;
    int u = (n + 1) % 3, w = (n + 2) % 3;
    auto& U = ax[static_cast<size_t>(u)];
    auto& W = ax[static_cast<size_t>(w)];
    int rows = static_cast<int>(W.size()) - 1, cols = static_cast<int>(U.size()) - 1;
    Grid(*m, rows, cols, [&](float fr, float fc, Vector3& p, Vector3& nn) {
      // Recovers the grid index from the fraction; rounding matters because r / rows * rows can
      // land just below a whole number.
      int ri = static_cast<int>(std::lround(fr * rows)), ci = static_cast<int>(std::lround(fc * cols));
      float q[3];
      q[n] = sign * hh[static_cast<size_t>(n)];
      q[u] = U[static_cast<size_t>(ci)];
      q[w] = W[static_cast<size_t>(ri)];
      float in[3];
      // The nearest inner-box point is the centre of the rounding. For a unit box with r = 0.15,
      // the corner (0.5, 0.5, 0.5) clamps to 0.35 on each axis and ends near 0.437, while a
      // mid-face point stays at 0.5.
      for (int k = 0; k < 3; ++k) in[k] = std::clamp(q[k], -aa[static_cast<size_t>(k)], aa[static_cast<size_t>(k)]);
      Vector3 d{q[0] - in[0], q[1] - in[1], q[2] - in[2]};
      Vector3 dir = d.normalized();
      // Falls back to the face's own axis when d has no usable direction; with r = 0 the inner box
      // equals the full one and d is zero.
      if (dir.sqrMagnitude() < 0.5f) {
        float nv[3] = {0, 0, 0};
        nv[n] = sign;
        dir = {nv[0], nv[1], nv[2]};
      }
      p = Vector3{in[0], in[1], in[2]} + dir * r;
      if (r <= 0) p = {q[0], q[1], q[2]};
      nn = dir;
    });
  }
  return Finish(m, "RoundedBox");
}

// The wall is a one-row grid with outward normals. The caps repeat the rim with vertical normals,
// so the edge between wall and cap stays sharp.
std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int seg) {
  auto m = std::make_shared<Mesh>();
  seg = std::max(3, seg);
  float hh = height * 0.5f;
  Grid(*m, 1, seg, [&](float fr, float fc, Vector3& p, Vector3& n) {
    float a = fc * 2 * kPi;
    n = {std::cos(a), 0, std::sin(a)};
    p = {n.x * radius, -hh + fr * height, n.z * radius};
  });
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap ? hh : -hh;
    Vector3 n{0, cap ? 1.f : -1.f, 0};
    uint32_t c = static_cast<uint32_t>(m->vertices.size());
    m->vertices.push_back({0, y, 0});
    m->normals.push_back(n);
    m->uv.push_back({0.5f, 0.5f});
    for (int i = 0; i <= seg; ++i) {
      float a = 2 * kPi * i / seg;
      m->vertices.push_back({std::cos(a) * radius, y, std::sin(a) * radius});
      m->normals.push_back(n);
      m->uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    // The rim holds seg + 1 points, so the last triangle needs no wrap-around: for seg 3 it is c,
    // c + 3, c + 4. Both caps use the same order, and Finish flips the top one.
    for (int i = 0; i < seg; ++i) m->indices.insert(m->indices.end(), {c, c + 1 + i, c + 2 + i});
  }
  return Finish(m, "Cylinder");
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int seg, int rings) {
  auto m = std::make_shared<Mesh>();
  Grid(*m, std::max(2, rings), std::max(3, seg), [&](float fr, float fc, Vector3& p, Vector3& n) {
    // th runs from the bottom pole (y = -1) to the top one. Each pole row collapses to one point,
    // so half the triangles in the cells touching it have no area.
    float th = fr * kPi, ph = fc * 2 * kPi;
    n = {std::sin(th) * std::cos(ph), -std::cos(th), std::sin(th) * std::sin(ph)};
    p = n * radius;
  });
  return Finish(m, "Sphere");
}

// Two hemispheres share one grid. Rows half and half + 1 both lie on the equator, one moved down
// by mid and one up, and the strip between them is the straight wall. Radius 0.5, height 2 and seg
// 14 give mid 0.5 and rows 15, with rows 7 and 8 at y = -0.5 and 0.5. A height below twice the
// radius leaves mid at 0, a plain sphere.
std::shared_ptr<Mesh> Primitives::Capsule(float radius, float height, int seg) {
  auto m = std::make_shared<Mesh>();
  float mid = std::max(0.f, height * 0.5f - radius);
  int half = std::max(2, seg / 2);
  int rows = half * 2 + 1;
  Grid(*m, rows, std::max(3, seg), [&](float fr, float fc, Vector3& p, Vector3& n) {
    int r = static_cast<int>(std::lround(fr * rows));
    float ph = fc * 2 * kPi;
    float th;
    float off;
    if (r <= half) {
      th = 0.5f * kPi * r / half;
      off = -mid;
    } else {
      th = 0.5f * kPi + 0.5f * kPi * (r - half - 1) / half;
      off = mid;
    }
    n = {std::sin(th) * std::cos(ph), -std::cos(th), std::sin(th) * std::sin(ph)};
    p = n * radius + Vector3{0, off, 0};
  });
  return Finish(m, "Capsule");
}

std::shared_ptr<Mesh> Primitives::Plane(float w, float d, int sub) {
  auto m = std::make_shared<Mesh>();
  sub = std::max(1, sub);
  Grid(*m, sub, sub, [&](float fr, float fc, Vector3& p, Vector3& n) {
    // Subtracting 0.5 centres the sheet on the origin.
    p = {(fc - 0.5f) * w, 0, (fr - 0.5f) * d};
    n = {0, 1, 0};
  });
  return Finish(m, "Plane");
}

std::shared_ptr<Mesh> Primitives::Wedge(Vector3 s) {
  auto m = std::make_shared<Mesh>();
  Vector3 h = s * 0.5f;
  float y0 = -h.y, y1 = h.y;
  Quad(*m, {-h.x, y0, -h.z}, {h.x, y0, -h.z}, {h.x, y0, h.z}, {-h.x, y0, h.z}, {0, -1, 0});
  Quad(*m, {-h.x, y0, h.z}, {h.x, y0, h.z}, {h.x, y1, h.z}, {-h.x, y1, h.z}, {0, 0, 1});
  // The slope climbs by s.y over s.z towards +z, and (0, s.z, -s.y) is perpendicular to that; a
  // unit wedge gets (0, 0.707, -0.707).
  Vector3 slopeN = Vector3{0, s.z, -s.y}.normalized();
  Quad(*m, {-h.x, y0, -h.z}, {h.x, y0, -h.z}, {h.x, y1, h.z}, {-h.x, y1, h.z}, slopeN);
  Tri(*m, {h.x, y0, -h.z}, {h.x, y0, h.z}, {h.x, y1, h.z}, {1, 0, 0});
  Tri(*m, {-h.x, y0, -h.z}, {-h.x, y0, h.z}, {-h.x, y1, h.z}, {-1, 0, 0});
  return Finish(m, "Wedge");
}

std::shared_ptr<Mesh> Primitives::Torus(float R, float r, int seg, int sides) {
  auto m = std::make_shared<Mesh>();
  Grid(*m, std::max(3, seg), std::max(3, sides), [&](float fr, float fc, Vector3& p, Vector3& n) {
    float a = fr * 2 * kPi, b = fc * 2 * kPi;
    Vector3 c{std::cos(a) * R, 0, std::sin(a) * R};
    Vector3 radial{std::cos(a), 0, std::sin(a)};
    n = radial * std::cos(b) + Vector3{0, std::sin(b), 0};
    p = c + n * r;
  });
  return Finish(m, "Torus");
}

std::shared_ptr<Mesh> Primitives::ChainLink(float length, float width, float t, int seg, int sides) {
  auto m = std::make_shared<Mesh>();
  // Centre line: two half circles of radius (width/2 - t) joined by straights along z.
  float rc = std::max(0.01f, width * 0.5f - t);
  // The straights get the length left after both ends: length 1, width 0.5 and t 0.12 give rc 0.13
  // and straight 1 - 2 * 0.25 = 0.5.
  float straight = std::max(0.f, length - 2 * (rc + t));
  float perim = 2 * kPi * rc + 2 * straight;
  seg = std::max(8, seg);
  Grid(*m, seg, std::max(3, sides), [&](float fr, float fc, Vector3& p, Vector3& n) {
    // s is a distance along the centre line, so rings are spaced by length, not by angle: 14
    // segments over about 1.82 units sit 0.13 apart.
    float s = fr * perim;
    Vector3 c, radial;
    float hs = straight * 0.5f;
    float arc = kPi * rc;
    if (s < straight) {
      c = {0, rc, -hs + s};
      radial = {0, 1, 0};
    } else if (s < straight + arc) {
      // Distance over radius gives the angle, from 0 at the +y straight to pi at the -y one.
      float a = (s - straight) / rc;
      radial = {0, std::cos(a), std::sin(a)};
      c = Vector3{0, 0, hs} + radial * rc;
    } else if (s < 2 * straight + arc) {
      c = {0, -rc, hs - (s - straight - arc)};
      radial = {0, -1, 0};
    } else {
      float a = kPi + (s - 2 * straight - arc) / rc;
      radial = {0, std::cos(a), -std::sin(a)};
      c = Vector3{0, 0, -hs} + radial * rc;
    }
    float b = fc * 2 * kPi;
    // The centre line lies in the yz plane, so x is at right angles to it everywhere and spans the
    // tube's circle together with radial.
    n = radial * std::cos(b) + Vector3{std::sin(b), 0, 0};
    p = c + n * t;
  });
  return Finish(m, "ChainLink");
}

// Callers receive the cached mesh itself, so an edit shows up in every user of that type, and a
// MarkChanged on it drops the LODs. The enum value is the cache index, so a new type needs a
// larger array as well as a case.
std::shared_ptr<Mesh> Primitives::Shared(PrimitiveType type) {
  static std::array<std::shared_ptr<Mesh>, 9> cache;
  auto& slot = cache[static_cast<size_t>(type)];
  if (!slot) {
    // Each shared mesh carries coarser stand-ins for when it is small on screen (bounding-sphere
    // height in pixels); up close the full mesh keeps silhouettes round.
    auto lod = [](std::shared_ptr<Mesh> full, std::initializer_list<std::pair<std::shared_ptr<Mesh>, float>> steps) {
      for (auto& [m, px] : steps) full->lods.push_back({m, px});
      return full;
    };
    switch (type) {
      case PrimitiveType::Box:
        slot = Box();
        break;
      case PrimitiveType::RoundedBox:
        slot = lod(RoundedBox({1, 1, 1}, 0.15f, 2), {{RoundedBox({1, 1, 1}, 0.15f, 1), 90.f}, {Box(), 20.f}});
        break;
      case PrimitiveType::Cylinder:
        slot = lod(Cylinder(0.5f, 1.f, 20), {{Cylinder(0.5f, 1.f, 14), 90.f}, {Cylinder(0.5f, 1.f, 10), 32.f}});
        break;
      case PrimitiveType::Sphere:
        // Triangle counts are 2 * seg * rings, so the steps fall from 480 to 252, 140 and 80.
        slot = lod(Sphere(0.5f, 20, 12),
                   {{Sphere(0.5f, 14, 9), 140.f}, {Sphere(0.5f, 10, 7), 56.f}, {Sphere(0.5f, 8, 5), 24.f}});
        break;
      case PrimitiveType::Capsule:
        slot = lod(Capsule(0.5f, 2.f, 14), {{Capsule(0.5f, 2.f, 10), 90.f}, {Capsule(0.5f, 2.f, 6), 30.f}});
        break;
      case PrimitiveType::Plane:
        slot = Plane();
        break;
      case PrimitiveType::Wedge:
        slot = Wedge();
        break;
      case PrimitiveType::Torus:
        slot = lod(Torus(0.5f, 0.15f, 16, 8), {{Torus(0.5f, 0.15f, 12, 6), 90.f}, {Torus(0.5f, 0.15f, 8, 4), 30.f}});
        break;
      case PrimitiveType::ChainLink:
        // Both counts drop together, from 168 triangles to 100, 64 and 48; seg stays at 8 in the
        // last two because ChainLink goes no lower.
        slot = lod(ChainLink(1.f, 0.5f, 0.12f, 14, 6), {{ChainLink(1.f, 0.5f, 0.12f, 10, 5), 60.f},
                                                        {ChainLink(1.f, 0.5f, 0.12f, 8, 4), 24.f},
                                                        {ChainLink(1.f, 0.5f, 0.12f, 8, 3), 14.f}});
        break;
    }
  }
  return slot;
}

}  // namespace engine
