#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace engine {

// The mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<Mesh> m) : mesh(std::move(m)) {}
  explicit MeshFilter(PrimitiveType t) : mesh(Primitives::Shared(t)) {}
  std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
