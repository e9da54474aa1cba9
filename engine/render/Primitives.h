#pragma once
#include <memory>

#include "engine/core/Vector3.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class PrimitiveType { Box, RoundedBox, Cylinder, Sphere, Capsule, Plane, Wedge, Torus, ChainLink };

// Procedural meshes, centred on the origin, y up. Every call builds a new mesh; Shared() hands out
// one cached unit-sized, moderately tessellated mesh per type (scale it with the Transform), which
// also lets the renderer batch identical objects.
class Primitives {
 public:
  static std::shared_ptr<Mesh> Box(Vector3 size = {1, 1, 1});
  static std::shared_ptr<Mesh> RoundedBox(Vector3 size = {1, 1, 1}, float radius = 0.15f, int segments = 3);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.f, int segments = 24);
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // Total height includes the two half-sphere caps (like the usual capsule collider).
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.f, int segments = 16);
  static std::shared_ptr<Mesh> Plane(float width = 10.f, float depth = 10.f, int subdivisions = 1);
  // A ramp: full height at +z, zero at -z.
  static std::shared_ptr<Mesh> Wedge(Vector3 size = {1, 1, 1});
  // Ring in the XZ plane.
  static std::shared_ptr<Mesh> Torus(float majorRadius = 0.5f, float minorRadius = 0.15f, int segments = 24,
                                     int sides = 10);
  // A stretched ring (stadium) along z in the YZ plane: one chain link.
  static std::shared_ptr<Mesh> ChainLink(float length = 1.f, float width = 0.5f, float thickness = 0.12f,
                                         int segments = 20, int sides = 8);
  static std::shared_ptr<Mesh> Shared(PrimitiveType type);
};

}  // namespace engine
