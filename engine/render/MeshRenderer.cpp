/*
 * Keeps a renderer listed in the registry while it is enabled and gives it a private material on
 * request.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RendererRegistry.h"

namespace engine {

// Also removes here, so destruction without a prior OnDisable leaves no stale pointer registered.
MeshRenderer::~MeshRenderer() { RendererRegistry<MeshRenderer>::Remove(this); }
void MeshRenderer::OnEnable() { RendererRegistry<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { RendererRegistry<MeshRenderer>::Remove(this); }

Material* MeshRenderer::material() {
  if (!ownsCopy_) {
    sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>();
    ownsCopy_ = true;
  }
  return sharedMaterial.get();
}

MeshFilter* MeshRenderer::filter() const { return gameObject()->GetComponent<MeshFilter>(); }

}  // namespace engine
