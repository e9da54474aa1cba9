#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

// A directional light shining along its transform's forward.
class Light : public Component {
 public:
  enum class Type { Directional };
  ~Light() override;
  Type type = Type::Directional;
  Color color = Color::FromRGBA8(255, 246, 230);
  float intensity = 0.9f;
  bool shadows = true;
  float shadowStrength = 0.55f;

  // The brightest enabled light (or nullptr).
  static Light* Main();
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
