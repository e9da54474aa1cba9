#pragma once
#include <cstdint>
#include <vector>

#include "engine/ui/Image.h"

namespace engine {

// The procedural icons (coin, key, video, lock, star, ...) painted once on the CPU with
// anti-aliasing into one RGBA texture.
class IconAtlas {
 public:
  static constexpr int kCell = 128;
  static constexpr int kCols = 4;
  ~IconAtlas();
  // Paints the icons (no GL needed); Init() then uploads them.
  static std::vector<uint8_t> Paint(int& width, int& height);
  void Init();
  unsigned texture() const { return tex_; }
  // UV rectangle of an icon: u0, v0, u1, v1.
  static void UV(IconId id, float out[4]);

 private:
  unsigned tex_ = 0;
};

}  // namespace engine
