/*
 * Builds the scene's models out of shared parts. MeshOf, Mat and Glow each keep a map that lives
 * as long as the program and fill an entry on its first request, so equal requests get the same
 * object back. A change made to a returned mesh or material therefore reaches everyone holding it.
 * Part goes through Node for parent, layer, position and rotation, then adds the scale, the mesh
 * and the renderer.
 */
#include "game/scene/VisualKit.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {
// A cone (apex up), unit height and base diameter, for trees and traffic cones.
std::shared_ptr<Mesh> Cone(int segments) {
  // Each segment adds six vertices of its own, a side triangle and a base triangle, so
  // neighbouring faces share no normals and the cone looks faceted. Ten segments give 60 vertices
  // and 20 triangles.
  auto m = std::make_shared<Mesh>();
  m->name = "Cone";
  const float kPi = 3.14159265f;
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
    const Vector3 p0{0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)},
        p1{0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1)};
    const Vector3 apex{0, 0.5f, 0};
    const float am = 0.5f * (a0 + a1);
    // The y part is radius over height, 0.5 / 1, which makes the normal perpendicular to the slope
    // at the middle of the segment.
    const Vector3 n = Vector3{std::cos(am), 0.5f, std::sin(am)}.normalized();
    const uint32_t b = static_cast<uint32_t>(m->vertices.size());
    m->vertices.insert(m->vertices.end(), {p0, apex, p1});
    m->normals.insert(m->normals.end(), {n, n, n});
    m->indices.insert(m->indices.end(), {b, b + 1, b + 2});
    // Read after the side vertices went in, so the base triangle indexes its own three: in the
    // first segment b is 0 and c is 3.
    const uint32_t c = static_cast<uint32_t>(m->vertices.size());
    m->vertices.insert(m->vertices.end(), {p0, p1, Vector3{0, -0.5f, 0}});
    m->normals.insert(m->normals.end(), {Vector3::down(), Vector3::down(), Vector3::down()});
    m->indices.insert(m->indices.end(), {c, c + 1, c + 2});
  }
  m->uv.assign(m->vertices.size(), Vector2{});
  m->FixWinding();
  m->RecalculateBounds();
  return m;
}
}  // namespace

std::shared_ptr<Mesh> VisualKit::MeshOf(Shape s) {
  static std::map<Shape, std::shared_ptr<Mesh>> cache;
  // The lookup inserts an empty pointer for a new shape, and m refers to that slot, so the
  // assignment in the switch also fills the cache.
  auto& m = cache[s];
  if (m) return m;
  switch (s) {
    case Shape::Box:
      m = Primitives::Box({1, 1, 1});
      break;
    case Shape::RoundedBox:
      m = Primitives::RoundedBox({1, 1, 1}, 0.12f, 1);
      break;
    case Shape::Cylinder:
      m = Primitives::Cylinder(0.5f, 1.f, 12);
      break;
    case Shape::Sphere:
      m = Primitives::Sphere(0.5f, 10, 7);
      break;
    case Shape::Wedge:
      m = Primitives::Wedge({1, 1, 1});
      break;
    case Shape::Torus:
      m = Primitives::Torus(0.4f, 0.1f, 12, 6);
      break;
    case Shape::Capsule:
      m = Primitives::Capsule(0.5f, 2.f, 8);
      break;
    case Shape::Plane:
      m = Primitives::Plane(1.f, 1.f, 1);
      break;
    case Shape::Cone:
      m = Cone(10);
      break;
  }
  return m;
}

std::shared_ptr<Material> VisualKit::Mat(Color c, float smoothness, bool unlit) {
  static std::map<std::tuple<int, int, int, int, int, bool>, std::shared_ptr<Material>> cache;
  // Channels are rounded to steps of 1/255 to make the key, so a smoothness of 0.35 becomes 89.
  // Values that round alike share the material made from the first of them.
  auto q = [](float v) { return static_cast<int>(std::lround(v * 255.f)); };
  auto& m = cache[{q(c.r), q(c.g), q(c.b), q(c.a), q(smoothness), unlit}];
  if (!m) {
    m = Material::Create(c);
    m->smoothness = smoothness;
    m->unlit = unlit;
    // The margin below 1 keeps nearly opaque colours opaque: alpha 254/255 is about 0.996 and
    // stays opaque, while 0.5 is transparent.
    m->transparent = c.a < 0.99f;
  }
  return m;
}

std::shared_ptr<Material> VisualKit::Glow(Color c) {
  static std::map<std::tuple<int, int, int>, std::shared_ptr<Material>> cache;
  auto q = [](float v) { return static_cast<int>(std::lround(v * 255.f)); };
  auto& m = cache[{q(c.r), q(c.g), q(c.b)}];
  if (!m) {
    m = Material::Create(c);
    m->emission = Color(c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1.f);
    m->smoothness = 0.6f;
  }
  return m;
}

GameObject* VisualKit::Node(GameObject* parent, const std::string& name, const Vector3& pos, const Vector3& euler) {
  // A null parent makes a root object, which then keeps its own layer.
  GameObject* g = GameObject::Create(name, parent ? parent->transform() : nullptr);
  if (parent) g->SetLayer(parent->layer());
  g->transform()->SetLocalPosition(pos);
  if (euler != Vector3{}) g->transform()->SetLocalRotation(Quaternion::Euler(euler));
  return g;
}

GameObject* VisualKit::Part(GameObject* parent, const std::string& name, Shape s, const Vector3& pos,
                            const Vector3& size, const std::shared_ptr<Material>& m, const Vector3& euler,
                            bool castShadows) {
  GameObject* g = Node(parent, name, pos, euler);
  // The cached meshes are unit sized, so the scale acts as the part's size.
  g->transform()->SetLocalScale(size);
  g->AddComponent<MeshFilter>(MeshOf(s));
  auto* r = g->AddComponent<MeshRenderer>(m);
  r->castShadows = castShadows;
  return g;
}

GameObject* VisualKit::Part(GameObject* parent, const std::string& name, Shape s, const Vector3& pos,
                            const Vector3& size, Color c, const Vector3& euler) {
  // Takes the default look of Mat, lit with smoothness 0.35, and leaves castShadows on.
  return Part(parent, name, s, pos, size, Mat(c), euler);
}
