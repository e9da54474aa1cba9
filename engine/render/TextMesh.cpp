/*
 * Registers text meshes while they are enabled; the destructor also removes them, so no dangling
 * pointer stays listed.
 */
#include "engine/render/TextMesh.h"

#include "engine/render/RendererRegistry.h"

namespace engine {

TextMesh::~TextMesh() { RendererRegistry<TextMesh>::Remove(this); }
void TextMesh::OnEnable() { RendererRegistry<TextMesh>::Add(this); }
void TextMesh::OnDisable() { RendererRegistry<TextMesh>::Remove(this); }

}  // namespace engine
