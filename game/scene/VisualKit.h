#pragma once
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

// The small toolbox the scene's models are made with: low-poly shared meshes, one shared material
// per colour (so the renderer batches every part of the same mesh and colour into one draw), and
// a helper that hangs a coloured part under an object.
class VisualKit {
 public:
  enum class Shape { Box, RoundedBox, Cylinder, Sphere, Wedge, Torus, Capsule, Plane, Cone };

  // One cached mesh per shape, unit sized (1 x 1 x 1), with few triangles.
  static std::shared_ptr<engine::Mesh> MeshOf(Shape s);
  // One cached material per colour and look.
  static std::shared_ptr<engine::Material> Mat(engine::Color c, float smoothness = 0.35f, bool unlit = false);
  static std::shared_ptr<engine::Material> Glow(engine::Color c);  // emissive, for lamps and marks

  // A part: a child object with a mesh and a shared material, placed, turned (Euler degrees) and
  // scaled in its parent's frame.
  static engine::GameObject* Part(engine::GameObject* parent, const std::string& name, Shape s,
                                  const engine::Vector3& pos, const engine::Vector3& size,
                                  const std::shared_ptr<engine::Material>& m, const engine::Vector3& euler = {},
                                  bool castShadows = true);
  static engine::GameObject* Part(engine::GameObject* parent, const std::string& name, Shape s,
                                  const engine::Vector3& pos, const engine::Vector3& size, engine::Color c,
                                  const engine::Vector3& euler = {});
  // An empty child object.
  static engine::GameObject* Node(engine::GameObject* parent, const std::string& name, const engine::Vector3& pos = {},
                                  const engine::Vector3& euler = {});
};
