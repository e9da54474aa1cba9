#pragma once
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws one mesh many times in one call: chain links, road pieces, pickups. Instances are
// placements relative to this object's transform (or in world space when worldSpace is set), each
// with an optional colour tint.
class InstancedRenderer : public Component {
 public:
  ~InstancedRenderer() override;
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  bool worldSpace = false;
  bool castShadows = true;

  void Clear();
  void Reserve(size_t n);
  size_t Add(const Vector3& position, const Quaternion& rotation = Quaternion::identity(),
             const Vector3& scale = Vector3::one(), Color tint = Color::white());
  void Set(size_t index, const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  void SetTint(size_t index, Color tint);
  void Resize(size_t n);
  size_t count() const { return matrices_.size(); }
  const std::vector<Matrix4x4>& matrices() const { return matrices_; }
  const std::vector<Color>& tints() const { return tints_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Matrix4x4> matrices_;
  std::vector<Color> tints_;
};

}  // namespace engine
