/*
 * Stores instance placements and tints in two parallel vectors, which must keep the same length
 * because one index addresses both. Enabling and disabling the component adds it to and removes it
 * from the shared registry.
 */
#include "engine/render/InstancedRenderer.h"

#include "engine/render/RendererRegistry.h"

namespace engine {

InstancedRenderer::~InstancedRenderer() { RendererRegistry<InstancedRenderer>::Remove(this); }
void InstancedRenderer::OnEnable() { RendererRegistry<InstancedRenderer>::Add(this); }
void InstancedRenderer::OnDisable() { RendererRegistry<InstancedRenderer>::Remove(this); }

void InstancedRenderer::Clear() {
  matrices_.clear();
  tints_.clear();
}
void InstancedRenderer::Reserve(size_t n) {
  matrices_.reserve(n);
  tints_.reserve(n);
}
// The returned index stays valid until Clear or a shrinking Resize.
size_t InstancedRenderer::Add(const Vector3& p, const Quaternion& r, const Vector3& s, Color tint) {
  matrices_.push_back(Matrix4x4::TRS(p, r, s));
  tints_.push_back(tint);
  return matrices_.size() - 1;
}
// Replaces the placement only, keeping the tint; an index past the end is ignored.
void InstancedRenderer::Set(size_t i, const Vector3& p, const Quaternion& r, const Vector3& s) {
  if (i < matrices_.size()) matrices_[i] = Matrix4x4::TRS(p, r, s);
}
void InstancedRenderer::SetTint(size_t i, Color tint) {
  if (i < tints_.size()) tints_[i] = tint;
}
// Added instances are tinted white; shrinking drops the last ones.
void InstancedRenderer::Resize(size_t n) {
  matrices_.resize(n);
  tints_.resize(n, Color::white());
}

}  // namespace engine
