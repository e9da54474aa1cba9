#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A TrueType face (stb_truetype) used for text layout and, by the renderer, for glyph images.
// Families: "Default" (DejaVu Sans, with its bold cut) and "Chinese" (WenQuanYi Micro Hei; bold is
// synthesised by the renderer). Any glyph a face lacks falls back to the Chinese face.
class Font {
 public:
  ~Font();
  static std::shared_ptr<Font> Load(const std::string& path, int collectionIndex = 0);

  // nullptr when the family's file cannot be read (layout then uses fixed-width metrics).
  static Font* Get(const std::string& family, bool bold);
  static void RegisterFamily(const std::string& family, const std::string& regularPath, const std::string& boldPath);
  static Font* Fallback();

  int id() const { return id_; }
  const std::string& path() const { return path_; }
  bool HasGlyph(uint32_t codepoint) const;
  // Metrics for a font size in pixels (ascent - descent = size).
  float Advance(uint32_t codepoint, float size) const;
  float Kerning(uint32_t a, uint32_t b, float size) const;
  float Ascent(float size) const;
  float Descent(float size) const;  // negative
  float LineGap(float size) const;

  struct SdfGlyph {
    int width = 0, height = 0;
    float xoff = 0, yoff = 0;  // top-left of the image relative to the pen, y down, in reference pixels
    std::vector<uint8_t> pixels;
  };
  // Signed-distance image of a glyph at `refSize` pixels; the edge is value 128 and each pixel
  // step outwards loses 128 / padding.
  bool RasterizeSdf(uint32_t codepoint, float refSize, int padding, SdfGlyph& out) const;

 private:
  Font() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
  int id_ = 0;
};

// Decodes UTF-8 (invalid bytes become U+FFFD).
std::u32string DecodeUtf8(const std::string& s);
std::string EncodeUtf8(const std::u32string& s);

}  // namespace engine
