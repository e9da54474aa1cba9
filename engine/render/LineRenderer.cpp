/*
 * Registers enabled lines and resolves their points and colours.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/RendererRegistry.h"

namespace engine {

LineRenderer::~LineRenderer() { RendererRegistry<LineRenderer>::Remove(this); }
void LineRenderer::OnEnable() { RendererRegistry<LineRenderer>::Add(this); }
void LineRenderer::OnDisable() { RendererRegistry<LineRenderer>::Remove(this); }

// An index out of range reads as zero, which in local mode becomes the object's own position.
Vector3 LineRenderer::WorldPosition(int i) const {
  Vector3 p = GetPosition(i);
  return useWorldSpace ? p : gameObject()->transform()->TransformPoint(p);
}

// With a colour count differing from the point count, only t matters and i is ignored.
Color LineRenderer::ColorAt(int i, float t) const {
  if (colors.size() == positions_.size() && i >= 0 && i < positionCount()) return colors[static_cast<size_t>(i)];
  return Color::Lerp(startColor, endColor, t);
}

}  // namespace engine
