#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/gl/GLShader.h"
#include "engine/render/gl/GlyphAtlas.h"
#include "engine/render/gl/IconAtlas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Image;
class Camera;

// Draws canvases (and overlay panels and 3D text) as batched quads with one shader: rounded
// rectangles and ellipses with anti-aliased edges, drop shadows, outlines, gradients and fills are
// computed per pixel from signed distances; icons and sprites come from textures; text is drawn
// from signed-distance glyphs, so outlines and bold stay crisp at every size.
class GLUIRenderer {
 public:
  ~GLUIRenderer();
  bool Init();
  void RegisterSprite(const std::string& name, int width, int height, const uint8_t* rgba);

  // Screen-space pass, in pixels with the origin at the bottom-left.
  void Begin(int screenW, int screenH);
  void DrawCanvases();
  void DrawImage(const Image& img, const Affine2D& toScreen, const Rect& local, float alpha, Color tint);
  void DrawText(const Text& t, const Affine2D& toScreen, const Rect& local, float alpha, Color tint);
  void Panel(const Rect& screen, Color c, float radius, bool shadow, float gradient = 0.f);
  void Label(const std::string& text, const Rect& screen, float size, Color c, bool bold = true,
             TextAnchor anchor = TextAnchor::MiddleCenter, bool outline = true);
  void End();

  // World-space text (TextMesh), depth-tested against the scene.
  void DrawTextMeshes(const Camera& cam);

  int drawCalls() const { return drawCalls_; }

 private:
  struct Vtx {
    float x, y, z, lx, ly, u, v, r, g, b, a, kind, hw, hh, rad, fm, fa, fo, fc, e0, e1, e2, e3, r2, g2, b2, a2;
  };
  struct QuadStyle {
    float kind = 0, hw = 0, hh = 0, rad = 0;
    float fill[4] = {0, 0, 0, 0};
    float extra[4] = {0, 0, 0, 0};
    Color color, color2;
  };
  void Quad(const Vector3 corners[4], const Vector2 local[4], const float uv[4], const QuadStyle& s, unsigned tex);
  void QuadAffine(const Affine2D& m, const Rect& r, Vector2 localCenter, const float uv[4], const QuadStyle& s,
                  unsigned tex);
  void Flush();
  const TextLayoutResult& LayoutCached(const Text& t, const Rect& r);
  template <class Emit>
  void EmitGlyphs(const Text& t, const TextLayoutResult& lay, float alpha, Color tint, Emit emit);

  static constexpr int kVariants = 10;  // shape kind x fill mask
  struct Run {
    int variant;
    size_t firstQuad;
  };
  GLShader shaders_[kVariants];
  int uMVP_[kVariants] = {};
  std::vector<Run> runs_;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  size_t iboQuads_ = 0;
  std::vector<Vtx> verts_;
  unsigned batchTex_ = 0;
  Matrix4x4 mvp_;
  GlyphAtlas glyphs_;
  IconAtlas icons_;
  unsigned white_ = 0;
  std::map<std::string, unsigned> sprites_;
  struct CachedLayout {
    std::string key;
    TextLayoutResult result;
    uint64_t frame = 0;
  };
  std::unordered_map<const void*, CachedLayout> layouts_;
  uint64_t frame_ = 0;
  int drawCalls_ = 0;
};

}  // namespace engine
