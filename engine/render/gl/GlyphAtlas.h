#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Font;

// Signed-distance glyph images packed into one R8 texture, rasterised on first use.
class GlyphAtlas {
 public:
  static constexpr float kRefSize = 48.f;
  static constexpr int kPadding = 8;
  struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float xoff = 0, yoff = 0, w = 0, h = 0;  // reference pixels; yoff is y-down from the baseline
    bool blank = true;
  };

  ~GlyphAtlas();
  void Init(int size = 2048);
  const Glyph& Get(Font* font, uint32_t codepoint);
  // Uploads new glyphs; call before drawing.
  void Upload();
  unsigned texture() const { return tex_; }
  // Set when the atlas was full and had to be cleared: glyph entries fetched earlier this frame are
  // stale (the UI renderer then lays the frame out again).
  bool TakeResetFlag() {
    bool r = reset_;
    reset_ = false;
    return r;
  }

 private:
  int size_ = 0;
  unsigned tex_ = 0;
  std::vector<uint8_t> pixels_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  int penX_ = 1, penY_ = 1, rowH_ = 0;
  int dirtyY0_ = 0, dirtyY1_ = 0;
  bool dirty_ = false, reset_ = false;
};

}  // namespace engine
