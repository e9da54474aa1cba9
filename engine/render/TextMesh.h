#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace engine {

// Text in the 3D world, in the object's local XY plane (readable when looking along +z), or facing
// the camera when billboard is set. characterSize is the height of a line in world units.
class TextMesh : public Component {
 public:
  ~TextMesh() override;
  std::string text;
  std::string fontFamily = "Default";
  float characterSize = 1.f;
  Color color = Color::white();
  bool bold = true;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  bool outline = true;
  Color outlineColor{0, 0, 0, 0.8f};
  bool billboard = false;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
