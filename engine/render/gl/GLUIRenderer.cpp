/*
 * Draws the UI in pixel coordinates, and text meshes in the world, as quads whose shapes are
 * worked out in the fragment shader from signed distances. Images, panels and glyphs are turned
 * into a QuadStyle and handed to Quad, which only queues vertices; Flush uploads them and issues
 * the draws. Begin sets projection and GL state and End flushes, so UI drawing belongs between
 * them. DrawTextMeshes empties the same queue and sets its own projection, so it has to run
 * outside that pair. Quads are drawn in the order queued, and neighbours with the same shape
 * program share a draw call.
 */
#include "engine/render/gl/GLUIRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RendererRegistry.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {
// Attribute order and sizes have to match Vtx and the table in Init. aShape holds kind, half
// width, half height and corner radius; aFill holds mode, amount, origin and clockwise flag;
// aExtra holds shadow blur or glyph edge, outline width, and gradient. These are equal on all four
// corners of a quad, so they pass through flat. aLocal is measured from the shape's centre, where
// the distance functions have their origin.
const char* kVS = R"(#version 300 es
layout(location=0) in vec3 aPos;
layout(location=1) in vec2 aLocal;
layout(location=2) in vec2 aUV;
layout(location=3) in vec4 aColor;
layout(location=4) in vec4 aShape;
layout(location=5) in vec4 aFill;
layout(location=6) in vec4 aExtra;
layout(location=7) in vec4 aColor2;
uniform mat4 uMVP;
out vec2 vLocal;
out vec2 vUV;
out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vFill;
flat out vec4 vExtra;
flat out vec4 vColor2;
void main() {
  vLocal = aLocal; vUV = aUV; vColor = aColor; vShape = aShape; vFill = aFill; vExtra = aExtra; vColor2 = aColor2;
  gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

// One program per shape kind (and with or without a fill mask): software GL runs every branch
// of a shader for every pixel, so an all-in-one shader would pay for all shapes everywhere.
// KIND: 0 rounded rect, 1 ellipse, 2 texture, 3 glyph, 4 soft shadow.
const char* kFSBody = R"(
precision highp float;
in vec2 vLocal;
in vec2 vUV;
in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vFill;
flat in vec4 vExtra;
flat in vec4 vColor2;
uniform sampler2D uGlyphs;
uniform sampler2D uTex;
out vec4 fragColor;
float sdRound(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  vec2 hs = max(vShape.yz, vec2(1e-4));
  float rad = vShape.w;
#if FILL
  int fm = int(vFill.x + 0.5);
  {
    vec2 t = vLocal / (2.0 * hs) + 0.5;
    int org = int(vFill.z + 0.5);
    float amt = vFill.y;
    if (fm == 1) { if ((org == 1 ? 1.0 - t.x : t.x) > amt) discard; }
    else if (fm == 2) { if ((org == 1 ? 1.0 - t.y : t.y) > amt) discard; }
    else {
      vec2 d = vLocal / hs;
      float a = atan(d.x, d.y);
      float start = org == 0 ? 3.14159265 : (org == 1 ? 1.5707963 : (org == 2 ? 0.0 : -1.5707963));
      float rel = fract((a - start) / 6.2831853 + 2.0);
      if (vFill.w < 0.5) rel = 1.0 - rel;
      if (amt < 1.0 && rel > amt) discard;
    }
  }
#endif
  vec4 c = vColor;
  float alpha = 1.0;
#if KIND == 0 || KIND == 1
  {
#if KIND == 0
    float d = sdRound(vLocal, hs, rad);
#else
    float d = (length(vLocal / hs) - 1.0) * min(hs.x, hs.y);
#endif
    float aa = max(fwidth(d), 1e-4);
    alpha = clamp(0.5 - d / aa, 0.0, 1.0);
    c.rgb *= 1.0 + vExtra.z * clamp(vLocal.y / hs.y, -1.0, 1.0);
    if (vExtra.y > 0.0) {
      float inner = clamp(0.5 - (d + vExtra.y) / aa, 0.0, 1.0);
      c = mix(vec4(vColor2.rgb, vColor2.a * vColor.a), c, inner);
    }
  }
#elif KIND == 4
  {
    float blur = max(vExtra.x, 0.001);
    float d = sdRound(vLocal, hs, rad);
    alpha = 1.0 - smoothstep(-blur * 0.6, blur, d);
  }
#elif KIND == 2
  {
    vec4 t = texture(uTex, vUV);
    fragColor = t * vec4(c.rgb, 1.0) * c.a;
    return;
  }
#elif KIND == 3
  {
    float s = texture(uGlyphs, vUV).r;
    float edge = vExtra.x;
    float w = max(fwidth(s) * 0.7, 1e-3);
    float a = smoothstep(edge - w, edge + w, s);
    if (vExtra.y > 0.0) {
      float oa = smoothstep(edge - vExtra.y - w, edge - vExtra.y + w, s);
      vec3 col = mix(vColor2.rgb, c.rgb, a);
      float ca = mix(vColor2.a * c.a, c.a, a);
      c = vec4(col, ca);
      alpha = oa;
    } else {
      alpha = a;
    }
  }
#endif
  float A = c.a * alpha;
  if (A <= 0.002) discard;
  fragColor = vec4(c.rgb * A, A);
}
)";

// Packs shape kind and fill flag into one index that Init unpacks with v / 2 and v % 2: an
// unfilled glyph, kind 3, is 6 and a filled one 7. Adding 0.5 rounds the float, and the clamp
// keeps the index between 0 and 9.
int VariantOf(float kind, float fill) {
  int k = std::clamp(static_cast<int>(kind + 0.5f), 0, 4);
  return k * 2 + (fill > 0.5f ? 1 : 0);
}

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Lists the inputs that decide a cached layout. Colour is among them because each laid glyph
// carries its own; outline, shadow, alpha and tint are not, since EmitGlyphs applies them on every
// draw. A new Text field that affects layout has to be added here, or stale glyphs will be drawn.
std::string LayoutKey(const Text& t, const Rect& r) {
  std::string k = t.text;
  char buf[256];
  std::snprintf(buf, sizeof buf, "|%s|%g|%d|%d|%d|%d|%g|%d|%g|%g|%g|%g|%g,%g,%g,%g", t.fontFamily.c_str(), t.fontSize,
                t.bold, static_cast<int>(t.alignment), t.richText, t.wrap, t.lineSpacing, t.bestFit, t.minSize,
                t.maxSize, r.width, r.height, t.color.r, t.color.g, t.color.b, t.color.a);
  k += buf;
  std::snprintf(buf, sizeof buf, "|%g,%g", r.x, r.y);
  return k + buf;
}

// True when bold is wanted but the font file's path does not contain "Bold"; EmitGlyphs then
// thickens the strokes itself.
bool SyntheticBold(const LaidGlyph& g) { return g.bold && g.font && g.font->path().find("Bold") == std::string::npos; }
}  // namespace

// Sprite textures belong to this object, so the GL context has to be current when it is destroyed.
GLUIRenderer::~GLUIRenderer() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (white_) glDeleteTextures(1, &white_);
  for (auto& [n, t] : sprites_) glDeleteTextures(1, &t);
}

bool GLUIRenderer::Init() {
  // Variant 5, for example, is KIND 2 with FILL 1.
  for (int v = 0; v < kVariants; ++v) {
    std::string fs = "#version 300 es\n#define KIND " + std::to_string(v / 2) + "\n#define FILL " +
                     std::to_string(v % 2) + "\n" + kFSBody;
    if (!shaders_[v].Build("ui", kVS, fs.c_str())) return false;
    uMVP_[v] = shaders_[v].Uniform("uMVP");
    // glUniform1i acts on the program in use, so Use has to come first. The texture units never
    // change (0 for glyphs, 1 for images), so setting them once is enough.
    shaders_[v].Use();
    glUniform1i(shaders_[v].Uniform("uGlyphs"), 0);
    glUniform1i(shaders_[v].Uniform("uTex"), 1);
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Floats per attribute in Vtx order, 27 in total; the colour, for instance, starts after 3 + 2 +
  // 2 floats, at byte 28.
  const int comps[8] = {3, 2, 2, 4, 4, 4, 4, 4};
  size_t off = 0;
  for (int i = 0; i < 8; ++i) {
    glEnableVertexAttribArray(static_cast<GLuint>(i));
    glVertexAttribPointer(static_cast<GLuint>(i), comps[i], GL_FLOAT, GL_FALSE, sizeof(Vtx),
                          reinterpret_cast<const void*>(off));
    off += static_cast<size_t>(comps[i]) * sizeof(float);
  }
  // The element buffer binding is stored in the vertex array, so it has to be made while vao_ is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBindVertexArray(0);
  glyphs_.Init();
  icons_.Init();
  uint8_t w[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, w);
  // The default minifying filter expects mipmaps, and without this line the single-level texture
  // would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

// rgba has to hold w * h * 4 bytes with straight alpha. Registering a name again refills its
// existing texture.
void GLUIRenderer::RegisterSprite(const std::string& name, int w, int h, const uint8_t* rgba) {
  unsigned& t = sprites_[name];
  if (!t) glGenTextures(1, &t);
  // Premultiply so filtering keeps edges clean.
  std::vector<uint8_t> pm(rgba, rgba + static_cast<size_t>(w) * h * 4);
  // Integer arithmetic rounds down: a channel of 200 with alpha 128 becomes 100.
  for (size_t i = 0; i < pm.size(); i += 4)
    for (int k = 0; k < 3; ++k)
      pm[i + static_cast<size_t>(k)] = static_cast<uint8_t>(pm[i + static_cast<size_t>(k)] * pm[i + 3] / 255);
  // Rows arrive top first; GL wants the bottom row first.
  std::vector<uint8_t> flipped(pm.size());
  // With three rows, output row 0 takes source row 2.
  for (int y = 0; y < h; ++y)
    std::memcpy(&flipped[static_cast<size_t>(y) * w * 4], &pm[static_cast<size_t>(h - 1 - y) * w * 4],
                static_cast<size_t>(w) * 4);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  // Mipmaps are built from the level just uploaded, so this has to follow glTexImage2D.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping keeps filtering at one edge from picking up texels of the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// One unit is one pixel of the w by h target, with the origin at the bottom left. Depth testing is
// off, so later quads cover earlier ones.
void GLUIRenderer::Begin(int w, int h) {
  ++frame_;
  drawCalls_ = 0;
  mvp_ = Matrix4x4::Ortho(0, static_cast<float>(w), 0, static_cast<float>(h), -1, 1);
  verts_.clear();
  runs_.clear();
  batchTex_ = 0;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The fragment shaders output colour already multiplied by alpha, so the source factor is one.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GLUIRenderer::End() {
  Flush();
  // Every 120th count, layouts not used for more than 240 counts are dropped. DrawTextMeshes also
  // advances frame_, so these are passes rather than displayed frames.
  if (frame_ % 120 == 0)
    for (auto it = layouts_.begin(); it != layouts_.end();)
      it = (frame_ - it->second.frame > 240) ? layouts_.erase(it) : std::next(it);
}

// Draws and empties the queue under whatever GL state and mvp_ are set now. batchTex_ is kept;
// Quad replaces it when another texture arrives.
void GLUIRenderer::Flush() {
  if (verts_.empty()) {
    runs_.clear();
    return;
  }
  // Comes before the draws so that glyphs fetched while these quads were queued are there to be
  // sampled.
  glyphs_.Upload();
  size_t quads = verts_.size() / 4;
  glBindVertexArray(vao_);
  // The index pattern depends only on the quad's number, so the buffer is rebuilt only to grow. A
  // first batch of 300 quads gives room for 300; needing 301 then gives 300 * 2 + 256 = 856.
  if (quads > iboQuads_) {
    iboQuads_ = std::max(quads, iboQuads_ * 2 + 256);
    std::vector<uint32_t> idx;
    idx.reserve(iboQuads_ * 6);
    for (uint32_t q = 0; q < iboQuads_; ++q) {
      uint32_t b = q * 4;
      // Two triangles share the diagonal from corner 0 to corner 2; quad 1 gives 4, 5, 6 and 4, 6,
      // 7.
      idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(Vtx)), verts_.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, glyphs_.texture());
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, batchTex_ ? batchTex_ : white_);
  // One upload, then a call per run of quads that share a shape program.
  for (size_t i = 0; i < runs_.size(); ++i) {
    // A run stores only its first quad and ends where the next begins, or at the end of the queue.
    // With runs starting at 0 and 5 and 9 quads in all, the second draws 4 quads: 24 indices from
    // byte 5 * 6 * 4 = 120.
    size_t end = i + 1 < runs_.size() ? runs_[i + 1].firstQuad : quads;
    const Run& r = runs_[i];
    if (end <= r.firstQuad) continue;
    shaders_[r.variant].Use();
    // Uniforms belong to a program, so each variant needs the matrix set for itself.
    glUniformMatrix4fv(uMVP_[r.variant], 1, GL_FALSE, mvp_.m);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - r.firstQuad) * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(r.firstQuad * 6 * sizeof(uint32_t)));
    ++drawCalls_;
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
  verts_.clear();
  runs_.clear();
}

// Corners run bottom left, bottom right, top right, top left, and uv is u and v of the first
// corner followed by those of the third.
void GLUIRenderer::Quad(const Vector3 c[4], const Vector2 l[4], const float uv[4], const QuadStyle& s, unsigned tex) {
  // One batch can sample one image texture, so a different one forces the queued quads out first.
  // Quads with tex 0, such as plain shapes and glyphs, fit into any batch.
  if (tex && batchTex_ && tex != batchTex_) Flush();
  if (tex) batchTex_ = tex;
  int variant = VariantOf(s.kind, s.fill[0]);
  // A new run starts only when the shape program changes. Quads are not sorted by program, because
  // that would change what covers what.
  if (runs_.empty() || runs_.back().variant != variant) runs_.push_back({variant, verts_.size() / 4});
  const float us[4] = {uv[0], uv[2], uv[2], uv[0]}, vs[4] = {uv[1], uv[1], uv[3], uv[3]};
  for (int i = 0; i < 4; ++i) {
    verts_.push_back({c[i].x,     c[i].y,     c[i].z,     l[i].x,     l[i].y,     us[i],      vs[i],
                      s.color.r,  s.color.g,  s.color.b,  s.color.a,  s.kind,     s.hw,       s.hh,
                      s.rad,      s.fill[0],  s.fill[1],  s.fill[2],  s.fill[3],  s.extra[0], s.extra[1],
                      s.extra[2], s.extra[3], s.color2.r, s.color2.g, s.color2.b, s.color2.a});
  }
}

// r: the quad in local space; localCenter: the origin of the shape's signed-distance coordinates.
void GLUIRenderer::QuadAffine(const Affine2D& m, const Rect& r, Vector2 lc, const float uv[4], const QuadStyle& s,
                              unsigned tex) {
  Vector2 p[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
  Vector3 c[4];
  Vector2 l[4];
  for (int i = 0; i < 4; ++i) {
    Vector2 sp = m.Apply(p[i]);
    c[i] = {sp.x, sp.y, 0};
    // Local coordinates are taken before the transform, so a rotated or scaled control keeps its
    // shape, while fwidth in the shader keeps the edge about one pixel wide.
    l[i] = p[i] - lc;
  }
  Quad(c, l, uv, s, tex);
}

// Skips nearly invisible or empty images, then settles in turn the fill, the texture and the final
// rectangle. The shadow is queued before the image so that it lies underneath.
void GLUIRenderer::DrawImage(const Image& img, const Affine2D& m, const Rect& rIn, float alpha, Color tint) {
  Color col = Mul(img.color, tint);
  col.a *= alpha;
  if (col.a <= 0.002f || rIn.width <= 0 || rIn.height <= 0) return;
  Rect r = rIn;
  static const float kNoUV[4] = {0, 0, 1, 1};
  QuadStyle s;
  s.color = col;
  s.hw = r.width * 0.5f;
  s.hh = r.height * 0.5f;
  if (img.type == ImageType::Filled) {
    // These numbers are the shader's fill modes: 1 horizontal, 2 vertical, and radial for the
    // rest.
    s.fill[0] = img.fillMethod == FillMethod::Horizontal ? 1.f : (img.fillMethod == FillMethod::Vertical ? 2.f : 3.f);
    s.fill[1] = std::clamp(img.fillAmount, 0.f, 1.f);
    s.fill[2] = static_cast<float>(img.fillOrigin);
    s.fill[3] = img.fillClockwise ? 1.f : 0.f;
    // An empty fill returns before the shadow is queued, so nothing is drawn at all.
    if (s.fill[1] <= 0.f) return;
  }
  bool textured = false;
  unsigned tex = 0;
  float uv[4] = {0, 0, 1, 1};
  IconId icon = img.icon;
  // A registered sprite wins. An unregistered one falls back to the icon if there is one, and
  // otherwise is drawn as a plain rounded rectangle.
  if (img.shape == ImageShape::Sprite) {
    auto it = sprites_.find(img.sprite);
    if (it != sprites_.end()) {
      textured = true;
      tex = it->second;
    }
  }
  if (!textured && (img.shape == ImageShape::Icon || img.shape == ImageShape::Sprite) && icon != IconId::None) {
    textured = true;
    tex = icons_.texture();
    IconAtlas::UV(icon, uv);
  }
  if (textured && (img.preserveAspect || img.shape == ImageShape::Icon)) {
    // Fits the picture in a centred square: a 100 by 40 rectangle becomes 40 by 40. The half sizes
    // have to follow, since the shape, its shadow and the radius limit below use them.
    float side = std::min(r.width, r.height);
    r = Rect(r.center().x - side * 0.5f, r.center().y - side * 0.5f, side, side);
    s.hw = s.hh = side * 0.5f;
  }
  // Half the shorter side is the largest radius that fits: in a 100 by 40 rectangle, 30 becomes
  // 20.
  float radius = img.shape == ImageShape::Rect ? 0.f : std::clamp(img.cornerRadius, 0.f, std::min(s.hw, s.hh));
  Vector2 c = r.center();
  if (img.shadow && img.shadowColor.a > 0) {
    QuadStyle sh = s;
    sh.kind = 4;
    sh.rad = img.shape == ImageShape::Circle ? std::min(s.hw, s.hh) : radius;
    sh.color = img.shadowColor;
    sh.color.a *= alpha * tint.a * (img.color.a);
    sh.extra[0] = img.shadowBlur;
    // The shadow keeps the full shape even when the image is only partly filled.
    sh.fill[0] = 0;
    // The shader fades the shadow to zero at a distance of one blur from the shape, so a margin of
    // 1.2 blurs holds the whole fade: 12 units a side for a blur of 10. The half sizes stay those
    // of the image, so only the quad grows.
    float e = img.shadowBlur * 1.2f;
    Rect sr(r.x + img.shadowOffset.x - e, r.y + img.shadowOffset.y - e, r.width + 2 * e, r.height + 2 * e);
    QuadAffine(m, sr, c + img.shadowOffset, kNoUV, sh, 0);
  }
  if (textured) {
    s.kind = 2;
    QuadAffine(m, r, c, uv, s, tex);
    return;
  }
  s.kind = img.shape == ImageShape::Circle ? 1.f : 0.f;
  s.rad = radius;
  s.extra[1] = img.outlineWidth;
  s.extra[2] = img.gradient;
  s.color2 = img.outlineColor;
  // Grow by a pixel so the anti-aliased edge is not clipped.
  Rect g(r.x - 1, r.y - 1, r.width + 2, r.height + 2);
  QuadAffine(m, g, c, kNoUV, s, 0);
}

// Entries are keyed by the Text's address, and the string key tells whether the stored layout
// still fits. Stamping the current frame_ keeps an entry from being dropped in End.
const TextLayoutResult& GLUIRenderer::LayoutCached(const Text& t, const Rect& r) {
  auto& e = layouts_[&t];
  std::string key = LayoutKey(t, r);
  if (e.key != key || e.frame == 0) {
    e.key = std::move(key);
    e.result = TextLayout::Layout(t, r);
  }
  e.frame = frame_;
  return e.result;
}

// Turns laid glyphs into quads and leaves their placement to emit, which lets screen text and
// world text share this code. It also draws the shadow pass.
template <class Emit>
void GLUIRenderer::EmitGlyphs(const Text& t, const TextLayoutResult& lay, float alpha, Color tint, Emit emit) {
  // Converts a distance in atlas pixels into a change of the 0 to 1 field value. Were kPadding 8,
  // one pixel would be about 0.063, and an outline of 2 units on a glyph drawn at half size, 4
  // atlas pixels, about 0.25.
  const float sdfPerPx = (128.f / GlyphAtlas::kPadding) / 255.f;
  auto pass = [&](Vector2 offset, bool shadowPass) {
    for (const LaidGlyph& g : lay.glyphs) {
      const GlyphAtlas::Glyph& a = glyphs_.Get(g.font, g.codepoint);
      if (a.blank) continue;
      float s = g.size / GlyphAtlas::kRefSize;
      // Atlas offsets run downwards while y here runs upwards. With g.y 100, yoff -30, h 40 and s
      // 0.5, the quad spans 95 to 115.
      Rect q(g.x + a.xoff * s + offset.x, g.y - (a.yoff + a.h) * s + offset.y, a.w * s, a.h * s);
      QuadStyle st;
      st.kind = 3;
      Color c = shadowPass ? t.shadowColor : g.color;
      c = Mul(c, tint);
      c.a *= alpha;
      st.color = c;
      // The outline of a letter lies at 128 / 255, about 0.502. Lowering that threshold moves the
      // edge outwards and thickens the strokes.
      float edge = 128.f / 255.f - (SyntheticBold(g) ? 0.07f : 0.f);
      st.extra[0] = edge;
      if (t.outline && !shadowPass) {
        // The 0.42 limit keeps the outer threshold above zero even for thickened glyphs (0.432 -
        // 0.42 = 0.012); at or below zero, the whole quad would fill with outline colour.
        st.extra[1] = std::min(0.42f, t.outlineWidth / std::max(s, 1e-3f) * sdfPerPx);
        st.color2 = t.outlineColor;
      }
      // The shadow is widened by the outline's width, so it matches the outlined letter rather
      // than its inner part.
      if (shadowPass && t.outline) st.extra[0] = edge - std::min(0.42f, t.outlineWidth / std::max(s, 1e-3f) * sdfPerPx);
      // v1 comes first because Quad starts at the bottom corners and the atlas stores the top of a
      // glyph at v0.
      float uv[4] = {a.u0, a.v1, a.u1, a.v0};
      emit(q, uv, st);
    }
  };
  // The shadows of the whole text go first, so no glyph's shadow falls on its neighbour.
  if (t.shadow) pass(t.shadowOffset, true);
  pass({0, 0}, false);
}

// Draws one UI label through the layout cache; text that is empty or faded out is dropped before
// any layout work.
void GLUIRenderer::DrawText(const Text& t, const Affine2D& m, const Rect& r, float alpha, Color tint) {
  if (t.text.empty() || alpha * t.color.a * tint.a <= 0.002f) return;
  const TextLayoutResult* lay = &LayoutCached(t, r);
  auto emit = [&](const Rect& q, const float uv[4], const QuadStyle& st) { QuadAffine(m, q, q.center(), uv, st, 0); };
  EmitGlyphs(t, *lay, alpha, tint, emit);
  if (glyphs_.TakeResetFlag()) {
    // The atlas was rebuilt while emitting: draw this label again with fresh entries.
    verts_.clear();
    runs_.clear();
    EmitGlyphs(t, *lay, alpha, tint, emit);
  }
}

// Queues the graphics of the root canvases in drawing order, so it has to run between Begin and
// End.
void GLUIRenderer::DrawCanvases() {
  std::vector<CanvasItem> items;
  for (Canvas* canvas : Canvas::RootsInDrawOrder()) {
    items.clear();
    canvas->Collect(items);
    for (const CanvasItem& it : items) {
      Graphic* g = it.graphic;
      RectTransform* rt = g->rectTransform();
      if (!rt) continue;
      Affine2D m = rt->localToScreen();
      // A pressed control shrinks a little around its centre (looks only).
      if (auto* sel = g->gameObject()->GetComponentInParent<Selectable>();
          sel && sel->isPressed() && sel->IsInteractable()) {
        if (auto* srt = sel->gameObject()->GetComponent<RectTransform>()) {
          // The centre is that of the control, not of this graphic, so a button's background and
          // label shrink together around one point.
          Vector2 c = srt->screenCenter();
          float k = sel->pressedScale;
          // Read from right to left: place the graphic, move the control's centre to the origin,
          // scale, move back. With k 0.95, a point 100 pixels from the centre ends up 95 away.
          m = Affine2D::Translate(c) * Affine2D::Scale({k, k}) * Affine2D::Translate(-c) * m;
        }
      }
      Rect r = rt->rect();
      Color tint = g->EffectiveTint();
      if (auto* img = dynamic_cast<Image*>(g)) DrawImage(*img, m, r, it.alpha, tint);
      else if (auto* txt = dynamic_cast<Text*>(g)) DrawText(*txt, m, r, it.alpha, tint);
    }
  }
}

// Builds a temporary Image around the origin and moves it into place, so panels follow the same
// path as canvas images. sr is in screen pixels.
void GLUIRenderer::Panel(const Rect& sr, Color c, float radius, bool shadow, float gradient) {
  Image img;
  img.color = c;
  img.cornerRadius = radius;
  img.shape = radius > 0 ? ImageShape::RoundedRect : ImageShape::Rect;
  img.shadow = shadow;
  img.gradient = gradient;
  DrawImage(img, Affine2D::Translate(sr.center()), Rect(-sr.width * 0.5f, -sr.height * 0.5f, sr.width, sr.height), 1.f,
            Color::white());
}

// Lays the text out on each call. LayoutCached goes by the Text's address, which means nothing for
// this local one. The outline is 6% of the size, so 1.2 at size 20.
void GLUIRenderer::Label(const std::string& text, const Rect& sr, float size, Color c, bool bold, TextAnchor anchor,
                         bool outline) {
  Text t;
  t.text = text;
  t.fontSize = size;
  t.color = c;
  t.bold = bold;
  t.alignment = anchor;
  t.outline = outline;
  t.outlineWidth = size * 0.06f;
  Rect local(-sr.width * 0.5f, -sr.height * 0.5f, sr.width, sr.height);
  TextLayoutResult lay = TextLayout::Layout(t, local);
  Affine2D m = Affine2D::Translate(sr.center());
  EmitGlyphs(t, lay, 1.f, Color::white(),
             [&](const Rect& q, const float uv[4], const QuadStyle& st) { QuadAffine(m, q, q.center(), uv, st, 0); });
}

void GLUIRenderer::DrawTextMeshes(const Camera& cam) {
  auto& all = RendererRegistry<TextMesh>::All();
  if (all.empty()) return;
  // Starts a pass of its own: what was queued before is thrown away, and mvp_ becomes the
  // camera's.
  ++frame_;
  verts_.clear();
  runs_.clear();
  batchTex_ = 0;
  mvp_ = cam.projectionMatrix() * cam.worldToCameraMatrix();
  const Transform* ct = cam.gameObject()->transform();
  Vector3 camRight = ct->right(), camUp = ct->up();
  for (TextMesh* tm : all) {
    if (!tm->isActiveAndEnabled() || tm->text.empty()) continue;
    Text t;
    t.text = tm->text;
    t.fontFamily = tm->fontFamily;
    t.fontSize = 48.f;  // layout units; scaled to characterSize below
    t.color = tm->color;
    t.bold = tm->bold;
    t.alignment = tm->anchor;
    t.wrap = false;
    t.outline = tm->outline;
    t.outlineColor = tm->outlineColor;
    t.outlineWidth = 3.f;
    Rect local(0, 0, 0, 0);
    TextLayoutResult lay = TextLayout::Layout(t, local);
    // Text is laid out at size 48 and scaled down, so a characterSize of 0.5 makes 48 layout units
    // span half a world unit before the object's own scale.
    float k = tm->characterSize / 48.f;
    const Transform* tr = tm->gameObject()->transform();
    Vector3 origin = tr->position();
    Vector3 sc = tr->lossyScale();
    // A billboard uses the camera's axes so that it faces the view, but keeps the object's own
    // scale.
    Vector3 right = tm->billboard ? camRight * sc.x : tr->right() * sc.x;
    Vector3 up = tm->billboard ? camUp * sc.y : tr->up() * sc.y;
    EmitGlyphs(t, lay, 1.f, Color::white(), [&](const Rect& q, const float uv[4], const QuadStyle& st) {
      Vector2 p[4] = {{q.x, q.y}, {q.xMax(), q.y}, {q.xMax(), q.yMax()}, {q.x, q.yMax()}};
      Vector3 c[4];
      Vector2 l[4];
      for (int i = 0; i < 4; ++i) {
        c[i] = origin + right * (p[i].x * k) + up * (p[i].y * k);
        l[i] = p[i] - q.center();
      }
      Quad(c, l, uv, st, 0);
    });
  }
  // The depth test lets nearer geometry hide the text. Depth writes stay off so that see-through
  // parts of the glyph quads do not block what is drawn later, and culling is off so text also
  // shows from behind.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // These glyph quads pass tex 0 and never flush early, so all text meshes are drawn here, under
  // the state just set.
  Flush();
  // Depth writes go back on because glClear also obeys this mask, and a later depth clear would
  // otherwise do nothing.
  glDepthMask(GL_TRUE);
}

}  // namespace engine
