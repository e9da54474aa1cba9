/*
 * Walks a rope's elements in index order and appends link transforms at a fixed distance along
 * each unbroken run. What is left of a step at the end of one element carries into the next, so
 * the spacing does not depend on where the particles lie. A running link number picks the model
 * and the quarter turn. The output is appended to, so the caller clears it for a fresh list.
 */
#include "engine/rope/ChainRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Rotation whose local z points along `dir` with local y as close as possible to world up.
RopeQuat lookRotation(RopeVec3 dir) {
  RopeVec3 f = dir.normalized();
  RopeVec3 up{0, 1, 0};
  // Near vertical the cross product with up almost vanishes and loses its direction, so x becomes
  // the reference.
  if (std::fabs(RopeVec3::dot(f, up)) > 0.999f) up = {1, 0, 0};
  RopeVec3 r = RopeVec3::cross(up, f).normalized();
  RopeVec3 u = RopeVec3::cross(f, r);
  // Matrix columns r, u, f to quaternion.
  float m00 = r.x, m11 = u.y, m22 = f.z;
  float tr = m00 + m11 + m22;
  RopeQuat q;
  // Each branch divides by a component that is well away from zero; the identity has trace 3,
  // giving s = 4 and w = 1.
  if (tr > 0.0f) {
    float s = std::sqrt(tr + 1.0f) * 2.0f;
    q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
  }
  return q;
}
}  // namespace

void ChainRenderer::build(const Rope& rope, std::vector<ChainLink>& out, const std::vector<RopeVec3>* positions) const {
  if (!enabled || linkModels.empty()) return;
  if (positions && positions->size() != static_cast<size_t>(rope.particleCount())) positions = nullptr;
  auto at = [&](int i) { return positions ? (*positions)[static_cast<size_t>(i)] : rope.position(i); };
  // The lower bound keeps the placing loop advancing when the length or the scale is 0.
  const float spacing = std::max(1e-4f, linkLength * std::fabs(linkScale.z));
  const RopeQuat quarter = RopeQuat::axisAngle({0, 0, 1}, 1.5707963f);
  int k = 0;
  float carried = 0.5f * spacing;  // first link half a spacing from the start of a piece
  int lastEnd = -1;
  for (int c = 0; c < rope.constraintCount(); ++c) {
    if (!rope.constraintActive(c)) {
      // No particle has index -1, so the next active element starts a new piece.
      lastEnd = -1;
      continue;
    }
    const int a = rope.constraintParticleA(c), b = rope.constraintParticleB(c);
    if (a != lastEnd) carried = 0.5f * spacing;  // a new piece begins
    lastEnd = b;
    const RopeVec3 pa = at(a), pb = at(b);
    const RopeVec3 seg = pb - pa;
    const float len = seg.length();
    if (len < 1e-6f) continue;
    const RopeQuat base = lookRotation(seg);
    float t = carried;
    while (t <= len) {
      ChainLink link;
      link.model = linkModels[static_cast<size_t>(k) % linkModels.size()];
      link.position = pa + seg * (t / len);
      link.rotation = (k % 2) ? base * quarter : base;
      link.scale = linkScale;
      out.push_back(link);
      ++k;
      t += spacing;
    }
    // With spacing 0.4 and a start at 0.2, an element of length 0.9 gets links at 0.2 and 0.6; t
    // ends at 1.0, so the next link sits 0.1 into the following element.
    carried = t - len;
  }
}

}  // namespace engine
