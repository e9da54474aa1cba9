/*
 * Paints a grid of square icon cells from shape tests and uploads it as one mipmapped RGBA
 * texture. LayersFor gives an icon's stack of shapes, Paint samples that stack at 16 points per
 * texel and averages them, and Init hands the pixels to GL. UV works out a cell's rectangle
 * without looking at the pixels, so it and Paint must agree on row count and cell order, which
 * both take from IconId.
 */
#include "engine/render/gl/IconAtlas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace engine {

namespace {
using Inside = std::function<bool(Vector2)>;  // coordinates in [-1, 1], y up
// One shape test with its flat colour. Where shapes overlap, the later layer in the list is the
// one seen.
struct Layer {
  Inside in;
  Color color;
};

bool Circle(Vector2 p, Vector2 c, float r) { return (p - c).sqrMagnitude() <= r * r; }
bool Box(Vector2 p, Vector2 c, Vector2 h, float r = 0) {
  Vector2 q{std::fabs(p.x - c.x) - h.x + r, std::fabs(p.y - c.y) - h.y + r};
  float outside = Vector2{std::max(q.x, 0.f), std::max(q.y, 0.f)}.magnitude();
  return outside + std::min(std::max(q.x, q.y), 0.f) - r <= 0;
}
bool Segment(Vector2 p, Vector2 a, Vector2 b, float r) {
  Vector2 pa = p - a, ba = b - a;
  // Position of the nearest point between a and b. Clamping to 0..1 gives the stroke round ends; a
  // and b must differ, or this divides by zero.
  float h = std::clamp(Vector2::Dot(pa, ba) / Vector2::Dot(ba, ba), 0.f, 1.f);
  return (pa - ba * h).sqrMagnitude() <= r * r;
}
// Even-odd test: an odd number of edges crossed by a ray going right from p means inside. The
// first condition drops edges with both ends on the same side of p.y, horizontal ones included, so
// the division after it never has a zero divisor.
bool Poly(Vector2 p, const std::vector<Vector2>& v) {
  bool in = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++)
    if (((v[i].y > p.y) != (v[j].y > p.y)) && (p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x))
      in = !in;
  return in;
}
// Ten corners, 36 degrees apart from the top: even ones lie at radius ro, odd ones at ri, giving
// five points.
std::vector<Vector2> Star(float ro, float ri, Vector2 c = {0, 0}) {
  std::vector<Vector2> v;
  for (int i = 0; i < 10; ++i) {
    float a = 3.14159265f / 2 + i * 3.14159265f / 5;
    float r = (i % 2) ? ri : ro;
    v.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return v;
}
Color C(int r, int g, int b, int a = 255) { return Color::FromRGBA8(r, g, b, a); }

// Lists shapes from back to front. A hole is a shape combined with a negated one, so whatever lies
// behind shows through. An id without a case gets an empty list and its cell stays transparent.
std::vector<Layer> LayersFor(IconId id) {
  switch (id) {
    case IconId::Coin:
      return {{[](Vector2 p) {
                 // This darker disc reaches down to -0.97 and the bright one above it only to
                 // -0.88, so a rim shows along the bottom.
                 return Circle(p, {0, -0.05f}, 0.92f);
               },
               C(196, 120, 20)},
              {[](Vector2 p) {
                 return Circle(p, {0, 0.02f}, 0.9f);
               },
               C(255, 196, 45)},
              {[](Vector2 p) {
                 return Circle(p, {0, 0.02f}, 0.68f);
               },
               C(236, 160, 30)},
              {[](Vector2 p) {
                 return Circle(p, {0, 0.02f}, 0.6f);
               },
               C(255, 210, 70)},
              {[](Vector2 p) {
                 return Box(p, {0, 0.02f}, {0.13f, 0.38f}, 0.1f);
               },
               C(230, 150, 25)},
              {[](Vector2 p) {
                 return Circle(p, {-0.35f, 0.42f}, 0.14f);
               },
               C(255, 246, 200)}};
    case IconId::Key:
      return {{[](Vector2 p) {
                 return (Circle(p, {-0.45f, 0.2f}, 0.42f) && !Circle(p, {-0.45f, 0.2f}, 0.17f)) ||
                        Segment(p, {-0.1f, 0.2f}, {0.85f, 0.2f}, 0.12f) || Box(p, {0.72f, -0.05f}, {0.1f, 0.2f}) ||
                        Box(p, {0.42f, -0.02f}, {0.08f, 0.16f});
               },
               C(205, 135, 20)},
              {[](Vector2 p) {
                 return (Circle(p, {-0.45f, 0.25f}, 0.36f) && !Circle(p, {-0.45f, 0.2f}, 0.22f)) ||
                        Segment(p, {-0.1f, 0.25f}, {0.82f, 0.25f}, 0.07f);
               },
               C(255, 205, 60)}};
    case IconId::Video:
      return {{[](Vector2 p) {
                 return Box(p, {0, -0.04f}, {0.88f, 0.66f}, 0.22f);
               },
               C(120, 50, 200)},
              {[](Vector2 p) {
                 return Box(p, {0, 0.02f}, {0.86f, 0.64f}, 0.22f);
               },
               C(255, 255, 255)},
              {[](Vector2 p) {
                 return Poly(p, {{-0.25f, 0.4f}, {-0.25f, -0.36f}, {0.45f, 0.02f}});
               },
               C(140, 70, 230)}};
    case IconId::Lock:
      return {{[](Vector2 p) {
                 // Keeps the upper half of the ring. The boxes of the next layer carry it on
                 // downwards: centre 0.42 and half-width 0.1 span 0.32 to 0.52, the ring's two
                 // radii. The body is drawn later and hides their lower ends.
                 return Circle(p, {0, 0.3f}, 0.52f) && !Circle(p, {0, 0.3f}, 0.32f) && p.y > 0.0f;
               },
               C(170, 175, 185)},
              {[](Vector2 p) {
                 return Box(p, {-0.42f, 0.1f}, {0.1f, 0.22f}) || Box(p, {0.42f, 0.1f}, {0.1f, 0.22f});
               },
               C(170, 175, 185)},
              {[](Vector2 p) {
                 return Box(p, {0, -0.35f}, {0.72f, 0.55f}, 0.16f);
               },
               C(210, 140, 25)},
              {[](Vector2 p) {
                 return Box(p, {0, -0.31f}, {0.68f, 0.5f}, 0.14f);
               },
               C(255, 195, 50)},
              {[](Vector2 p) {
                 return Circle(p, {0, -0.22f}, 0.14f) || Box(p, {0, -0.45f}, {0.06f, 0.18f});
               },
               C(120, 70, 20)}};
    case IconId::Star:
      return {{[](Vector2 p) {
                 return Poly(p, Star(0.98f, 0.45f, {0, -0.04f}));
               },
               C(220, 130, 10)},
              {[](Vector2 p) {
                 return Poly(p, Star(0.86f, 0.39f, {0, 0.0f}));
               },
               C(255, 214, 50)},
              {[](Vector2 p) {
                 return Circle(p, {-0.2f, 0.25f}, 0.1f);
               },
               C(255, 250, 210)}};
    case IconId::Arrow:
      return {{[](Vector2 p) {
                 return Box(p, {-0.25f, 0}, {0.5f, 0.2f}, 0.08f) || Poly(p, {{0.1f, 0.62f}, {0.9f, 0}, {0.1f, -0.62f}});
               },
               C(255, 255, 255)}};
    case IconId::Check:
      return {{[](Vector2 p) {
                 return Segment(p, {-0.6f, 0.0f}, {-0.15f, -0.45f}, 0.17f) ||
                        Segment(p, {-0.15f, -0.45f}, {0.65f, 0.5f}, 0.17f);
               },
               C(60, 200, 90)}};
    case IconId::Cross:
      return {{[](Vector2 p) {
                 return Segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.17f) ||
                        Segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.17f);
               },
               C(235, 70, 70)}};
    case IconId::Heart:
      return {{[](Vector2 p) {
                 // The triangle's upper corners lie 0.4206 from the circle centres, against a
                 // radius of 0.42, so the outline passes from circle to triangle with hardly a
                 // step.
                 return Circle(p, {-0.38f, 0.25f}, 0.42f) || Circle(p, {0.38f, 0.25f}, 0.42f) ||
                        Poly(p, {{-0.78f, 0.12f}, {0.78f, 0.12f}, {0, -0.8f}});
               },
               C(240, 60, 90)},
              {[](Vector2 p) {
                 return Circle(p, {-0.42f, 0.38f}, 0.12f);
               },
               C(255, 190, 200)}};
    case IconId::Gift:
      return {{[](Vector2 p) {
                 return Box(p, {0, -0.3f}, {0.72f, 0.55f}, 0.08f);
               },
               C(230, 60, 80)},
              {[](Vector2 p) {
                 return Box(p, {0, 0.3f}, {0.82f, 0.16f}, 0.06f);
               },
               C(250, 85, 100)},
              {[](Vector2 p) {
                 return Box(p, {0, -0.15f}, {0.12f, 0.72f});
               },
               C(255, 210, 60)},
              {[](Vector2 p) {
                 return Circle(p, {-0.25f, 0.62f}, 0.2f) || Circle(p, {0.25f, 0.62f}, 0.2f);
               },
               C(255, 210, 60)}};
    case IconId::Play:
      return {{[](Vector2 p) { return Poly(p, {{-0.5f, 0.7f}, {-0.5f, -0.7f}, {0.7f, 0}}); }, C(255, 255, 255)}};
    case IconId::Chest:
      return {{[](Vector2 p) {
                 return Box(p, {0, -0.25f}, {0.85f, 0.5f}, 0.1f) || Box(p, {0, 0.3f}, {0.85f, 0.3f}, 0.28f);
               },
               C(120, 65, 30)},
              {[](Vector2 p) {
                 return Box(p, {0, -0.25f}, {0.78f, 0.44f}, 0.08f) || Box(p, {0, 0.3f}, {0.78f, 0.24f}, 0.22f);
               },
               C(175, 100, 45)},
              {[](Vector2 p) {
                 return Box(p, {0, 0.05f}, {0.85f, 0.07f});
               },
               C(255, 200, 60)},
              {[](Vector2 p) {
                 return Box(p, {0, -0.02f}, {0.14f, 0.2f}, 0.05f);
               },
               C(255, 215, 80)}};
    case IconId::Chain: {
      // Links along the diagonal: the middle one seen edge-on (a bar), the outer two as rounded rings.
      auto ring = [](Vector2 p, Vector2 c, float r, float rIn) {
        // Turns p so that q.x runs along the rising diagonal and q.y across it, keeping lengths:
        // an offset of (0.7071, 0.7071) becomes about (1, 0).
        Vector2 q{(p.x - c.x + p.y - c.y) * 0.7071f, (p.y - c.y - p.x + c.x) * 0.7071f};  // 45 degrees
        return Box(q, {0, 0}, {r, r * 0.62f}, r * 0.6f) && !Box(q, {0, 0}, {rIn, rIn * 0.4f}, rIn * 0.4f);
      };
      // Positive grow thickens the links both ways: at 0.04 a ring's outer half-length goes from
      // 0.46 to 0.5 and its hole's from 0.24 to 0.2.
      auto links = [ring](Vector2 p, float grow) {
        return ring(p, {-0.5f, -0.5f}, 0.46f + grow, 0.24f - grow) ||
               ring(p, {0.5f, 0.5f}, 0.46f + grow, 0.24f - grow) ||
               Segment(p, {-0.22f, -0.22f}, {0.22f, 0.22f}, 0.13f + grow);
      };
      return {{[links](Vector2 p) {
                 // Adding to y before the test moves the drawing down by 0.05, so the thicker,
                 // darker copy shows mainly below the links.
                 return links(p + Vector2{0.f, 0.05f}, 0.04f);
               },
               C(90, 100, 115)},
              {[links](Vector2 p) { return links(p, 0.f); }, C(215, 222, 232)},
              {[](Vector2 p) {
                 return Circle(p, {-0.62f, -0.3f}, 0.07f) || Circle(p, {0.38f, 0.7f}, 0.07f);
               },
               C(255, 255, 255)}};
    }
    default:
      return {};
  }
}
}  // namespace

IconAtlas::~IconAtlas() {
  if (tex_) glDeleteTextures(1, &tex_);
}

void IconAtlas::UV(IconId id, float out[4]) {
  int i = static_cast<int>(id);
  // Rounds up so that a partly filled last row counts: with 4 columns, 13 ids would give (13 + 3)
  // / 4 = 4 rows. Paint uses the same formula, and changing just one of them would shift the
  // icons.
  int rows = (static_cast<int>(IconId::Count) + kCols - 1) / kCols;
  float cw = 1.f / kCols, ch = 1.f / rows;
  int cx = i % kCols, cy = i / kCols;
  // Half a texel inset against bleeding.
  float eu = 0.5f / (kCols * kCell), ev = 0.5f / (rows * kCell);
  out[0] = cx * cw + eu;
  out[1] = cy * ch + ev;
  out[2] = (cx + 1) * cw - eu;
  out[3] = (cy + 1) * ch - ev;
}

std::vector<uint8_t> IconAtlas::Paint(int& W, int& H) {
  int n = static_cast<int>(IconId::Count);
  int rows = (n + kCols - 1) / kCols;
  W = kCols * kCell;
  H = rows * kCell;
  // Starts transparent, which is how cell 0, skipped by the loop below, and unused cells of the
  // last row stay.
  std::vector<uint8_t> px(static_cast<size_t>(W) * H * 4, 0);
  constexpr int kSS = 4;
  for (int i = 1; i < n; ++i) {
    auto layers = LayersFor(static_cast<IconId>(i));
    int ox = (i % kCols) * kCell, oy = (i / kCols) * kCell;
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x) {
        float r = 0, g = 0, b = 0, a = 0;
        for (int sy = 0; sy < kSS; ++sy)
          for (int sx = 0; sx < kSS; ++sx) {
            // Texture row 0 is the bottom of the icon (GL convention), so y grows upwards.
            Vector2 p{((x + (sx + 0.5f) / kSS) / kCell) * 2 - 1, ((y + (sy + 0.5f) / kSS) / kCell) * 2 - 1};
            // Shrinks the drawing a little: a shape that reaches 1.0 ends at 1 / 1.04, about 0.96
            // of the half cell, which leaves a margin towards the next icon.
            p = p * 1.04f;
            Color c{0, 0, 0, 0};
            for (auto& l : layers)
              if (l.in(p)) c = l.color;
            r += c.r * c.a;
            g += c.g * c.a;
            b += c.b * c.a;
            a += c.a;
          }
        size_t o = (static_cast<size_t>(oy + y) * W + (ox + x)) * 4;
        // Premultiplied alpha, so filtering never darkens the edges.
        constexpr float inv = 1.f / (kSS * kSS);
        // Dividing by all 16 samples turns coverage into soft edges: a white shape covering 8 of
        // them gives 0.5 * 255 = 127.5, stored as 128 in all four channels.
        px[o + 0] = static_cast<uint8_t>(std::lround(std::clamp(r * inv, 0.f, 1.f) * 255));
        px[o + 1] = static_cast<uint8_t>(std::lround(std::clamp(g * inv, 0.f, 1.f) * 255));
        px[o + 2] = static_cast<uint8_t>(std::lround(std::clamp(b * inv, 0.f, 1.f) * 255));
        px[o + 3] = static_cast<uint8_t>(std::lround(std::clamp(a / (kSS * kSS), 0.f, 1.f) * 255));
      }
  }
  return px;
}

void IconAtlas::Init() {
  int w, h;
  // Paint also sets w and h, so it has to come before the upload.
  auto px = Paint(w, h);
  glGenTextures(1, &tex_);
  glBindTexture(GL_TEXTURE_2D, tex_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // Builds the smaller levels from the image just uploaded, so it must follow glTexImage2D. The
  // minifying filter below reads those levels.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace engine
