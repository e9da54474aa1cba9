#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

// Triangle mesh data. Call MarkChanged() after editing so GPU copies refresh.
class Mesh {
 public:
  Mesh();
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;  // optional, multiplied into the material colour
  std::vector<uint32_t> indices;

  Vector3 boundsMin{}, boundsMax{};

  // Optional coarser stand-ins for far away: the renderer draws lods[i].mesh instead of this mesh
  // when the object's bounding sphere covers at most lods[i].maxScreenPixels pixels of screen
  // height (list them from the finest to the coarsest). The shadow pass may use one step coarser.
  // MarkChanged() drops them (they would show the old shape), so attach them after the last edit.
  struct Lod {
    std::shared_ptr<Mesh> mesh;
    float maxScreenPixels = 0;
  };
  std::vector<Lod> lods;

  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }
  void MarkChanged();
  void RecalculateNormals();
  void RecalculateBounds();
  // Orders every triangle so that cross(b - a, c - a) points along its vertices' normals.
  void FixWinding();
  size_t triangleCount() const { return indices.size() / 3; }
  // Appends another mesh (for building compound shapes).
  void Append(const Mesh& o);

 private:
  uint64_t id_;
  uint64_t version_ = 1;
};

}  // namespace engine
