/*
 * Gives each newly constructed mesh its own id and keeps derived data in step with the vertices
 * and indices. MarkChanged is the closing step of an edit: it raises the version, drops the LODs
 * and refits the bounds, and Append calls it itself. The normal and winding passes leave the
 * version alone, so they belong before that call.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

namespace {
uint64_t g_nextMesh = 1;
}

Mesh::Mesh() : id_(g_nextMesh++) {}

void Mesh::MarkChanged() {
  ++version_;
  lods.clear();  // coarser copies of the old shape no longer match
  RecalculateBounds();
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    boundsMin = boundsMax = {};
    return;
  }
  boundsMin = boundsMax = vertices[0];
  for (auto& v : vertices) {
    boundsMin = {std::min(boundsMin.x, v.x), std::min(boundsMin.y, v.y), std::min(boundsMin.z, v.z)};
    boundsMax = {std::max(boundsMax.x, v.x), std::max(boundsMax.y, v.y), std::max(boundsMax.z, v.z)};
  }
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3{});
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vector3 &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
    // The cross product's length is twice the triangle's area, so larger faces weigh more in the
    // sum at a shared vertex.
    Vector3 n = Vector3::Cross(b - a, c - a);
    for (int k = 0; k < 3; ++k) normals[indices[i + k]] += n;
  }
  for (auto& n : normals) n = n.normalized();
}

void Mesh::FixWinding() {
  if (normals.size() != vertices.size()) return;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vector3 &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
    Vector3 n = normals[indices[i]] + normals[indices[i + 1]] + normals[indices[i + 2]];
    // Swapping two corners negates the cross product, which turns the triangle over without moving
    // a vertex.
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), n) < 0) std::swap(indices[i + 1], indices[i + 2]);
  }
}

void Mesh::Append(const Mesh& o) {
  uint32_t base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), o.vertices.begin(), o.vertices.end());
  normals.insert(normals.end(), o.normals.begin(), o.normals.end());
  if (!o.uv.empty() || !uv.empty()) {
    // Fills the gap when only one side has UVs: 4 vertices without plus 3 with give 4 zeros, then
    // 3 copies.
    uv.resize(base, Vector2{});
    uv.insert(uv.end(), o.uv.begin(), o.uv.end());
    uv.resize(vertices.size(), Vector2{});
  }
  if (!o.colors.empty() || !colors.empty()) {
    colors.resize(base, Color::white());
    colors.insert(colors.end(), o.colors.begin(), o.colors.end());
    colors.resize(vertices.size(), Color::white());
  }
  for (uint32_t i : o.indices) indices.push_back(base + i);
  MarkChanged();
}

}  // namespace engine
