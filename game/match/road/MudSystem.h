#pragma once
#include <vector>

#include "engine/core/Component.h"

// A mud surface: a splat map the wheels paint into at texture coordinates (the drawing itself is
// the renderer's; here the map holds the painted strength per cell).
class MudSystem : public engine::Component {
 public:
  static constexpr int kSize = 1024;
  static constexpr int kCells = 64;  // painted resolution kept for game logic
  std::vector<float> splat;          // kCells * kCells
  int paintCount = 0;

  void Start() override;
  void Paint(float u, float v, float strength, float size);
  float At(float u, float v) const;
};
