#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class MeshFilter;

// Draws the MeshFilter's mesh with a material. Renderers with the same mesh and material are
// drawn together in one instanced call.
class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<Material> m) : sharedMaterial(std::move(m)) {}
  ~MeshRenderer() override;

  std::shared_ptr<Material> sharedMaterial;
  bool castShadows = true;
  bool receiveShadows = true;

  // This renderer's own material: the first call replaces the shared one with a copy, so later
  // changes touch only this renderer (as in the usual engines).
  Material* material();
  MeshFilter* filter() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool ownsCopy_ = false;
};

}  // namespace engine
