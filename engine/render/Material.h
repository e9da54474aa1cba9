#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Color.h"

namespace engine {

// Surface look shared by every renderer that holds the same pointer: changing the colour of a
// shared material shows on all its users in the next frame.
class Material {
 public:
  Material();
  static std::shared_ptr<Material> Create(Color color, const std::string& name = "");
  std::shared_ptr<Material> Clone() const;

  std::string name;
  Color color = Color::white();
  Color emission{0, 0, 0, 1};  // added after lighting
  float smoothness = 0.35f;    // 0 matte .. 1 glossy highlight
  float rimLight = 0.15f;      // soft edge light that lifts silhouettes
  bool unlit = false;
  bool transparent = false;  // blends with color.a, drawn after opaque objects
  bool receiveFog = true;

  uint64_t id() const { return id_; }

 private:
  uint64_t id_;
};

}  // namespace engine
