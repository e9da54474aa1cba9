/*
 * Keeps a one-channel atlas in memory, adds a glyph the first time Get asks for it, and sends the
 * changed rows to the GL texture in Upload. Init has to run before both, because it sizes the
 * pixel store and creates the texture. Get itself writes only to memory, so a new glyph can't be
 * seen on screen until the next Upload.
 */
#include "engine/render/gl/GlyphAtlas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/ui/Font.h"

namespace engine {

GlyphAtlas::~GlyphAtlas() {
  if (tex_) glDeleteTextures(1, &tex_);
}

void GlyphAtlas::Init(int size) {
  size_ = size;
  pixels_.assign(static_cast<size_t>(size) * size, 0);
  glGenTextures(1, &tex_);
  glBindTexture(GL_TEXTURE_2D, tex_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// The returned reference points into the map: later insertions leave it valid, but the clear on a
// full atlas does not.
const GlyphAtlas::Glyph& GlyphAtlas::Get(Font* font, uint32_t cp) {
  static const Glyph kBlank{};
  if (!font) return kBlank;
  uint64_t key = (static_cast<uint64_t>(font->id()) << 32) | cp;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  Font::SdfGlyph g;
  Glyph out;
  if (font->RasterizeSdf(cp, kRefSize, kPadding, g) && g.width > 0 && g.height > 0) {
    // One empty texel separates neighbours, so linear filtering doesn't mix them. At size 2048,
    // penX_ 2000 and width 60 give 2061, which starts a new row.
    if (penX_ + g.width + 1 > size_) {
      penX_ = 1;
      penY_ += rowH_ + 1;
      rowH_ = 0;
    }
    if (penY_ + g.height + 1 > size_) {
      Debug::LogWarning("glyph atlas full; clearing it");
      glyphs_.clear();
      std::fill(pixels_.begin(), pixels_.end(), 0);
      penX_ = penY_ = 1;
      rowH_ = 0;
      dirty_ = true;
      dirtyY0_ = 0;
      dirtyY1_ = size_;
      reset_ = true;
    }
    for (int y = 0; y < g.height; ++y)
      std::memcpy(&pixels_[static_cast<size_t>(penY_ + y) * size_ + penX_], &g.pixels[static_cast<size_t>(y) * g.width],
                  static_cast<size_t>(g.width));
    float inv = 1.f / size_;
    out.u0 = penX_ * inv;
    out.v0 = penY_ * inv;
    out.u1 = (penX_ + g.width) * inv;
    out.v1 = (penY_ + g.height) * inv;
    out.xoff = g.xoff;
    out.yoff = g.yoff;
    out.w = static_cast<float>(g.width);
    out.h = static_cast<float>(g.height);
    out.blank = false;
    if (!dirty_) {
      dirtyY0_ = penY_;
      dirtyY1_ = penY_ + g.height;
    } else {
      dirtyY0_ = std::min(dirtyY0_, penY_);
      dirtyY1_ = std::max(dirtyY1_, penY_ + g.height);
    }
    dirty_ = true;
    penX_ += g.width + 1;
    rowH_ = std::max(rowH_, g.height);
  }
  // Glyphs that fail or have no pixels are stored too, as blank, so they are not rasterised again.
  return glyphs_[key] = out;
}

void GlyphAtlas::Upload() {
  if (!dirty_) return;
  glBindTexture(GL_TEXTURE_2D, tex_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Full-width rows are contiguous in pixels_, so no row length has to be set.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyY0_, size_, dirtyY1_ - dirtyY0_, GL_RED, GL_UNSIGNED_BYTE,
                  &pixels_[static_cast<size_t>(dirtyY0_) * size_]);
  dirty_ = false;
}

}  // namespace engine
