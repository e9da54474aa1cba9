/*
 * Turns overlay requests into panel, label and image calls on the UI renderer it holds by
 * reference. The countdown screen is layered from back to front, so the order of its calls decides
 * what stays visible. No time is kept between calls: the caller passes the remaining seconds
 * afresh.
 */
#include "engine/render/gl/Overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/gl/GLUIRenderer.h"
#include "engine/ui/Image.h"

namespace engine {

void Overlay::Fill(Color c) { ui_.Panel(Rect(0, 0, static_cast<float>(w_), static_cast<float>(h_)), c, 0, false); }

void Overlay::Panel(const Rect& r, Color c, float radius, bool shadow) { ui_.Panel(r, c, radius, shadow); }

void Overlay::Label(const std::string& text, const Rect& r, float size, Color c, bool bold, TextAnchor anchor) {
  ui_.Label(text, r, size, c, bold, anchor, true);
}

void Overlay::AdCountdown(float remaining, float total, const std::string& title) {
  float W = static_cast<float>(w_), H = static_cast<float>(h_);
  // The smaller ratio keeps the layout within both axes: 2160 x 1920 still gives u = 1, because
  // the height limits it.
  float u = std::min(W / 1080.f, H / 1920.f);  // reference-resolution units
  Fill(Color(0.03f, 0.03f, 0.06f, 0.92f));
  Label(title, Rect(0, H * 0.62f, W, 120 * u), 64 * u, Color::white());
  // Rounding up shows 5 for 4.2 seconds left; a negative remainder shows 0.
  int secs = static_cast<int>(std::ceil(std::max(0.f, remaining)));
  float d = 300 * u;
  Rect ring(W * 0.5f - d * 0.5f, H * 0.42f - d * 0.5f, d, d);
  Image back;
  back.shape = ImageShape::Circle;
  back.color = Color(1, 1, 1, 0.12f);
  ui_.DrawImage(back, Affine2D::Translate(ring.center()), Rect(-d * 0.5f, -d * 0.5f, d, d), 1.f, Color::white());
  // A total of 0, the default, leaves out the ring and the division by it.
  if (total > 0) {
    Image arc;
    arc.shape = ImageShape::Circle;
    arc.color = Color::FromRGBA8(255, 200, 60);
    arc.SetFill(FillMethod::Radial360, std::clamp(remaining / total, 0.f, 1.f));
    arc.fillOrigin = 2;
    ui_.DrawImage(arc, Affine2D::Translate(ring.center()), Rect(-d * 0.5f, -d * 0.5f, d, d), 1.f, Color::white());
    // The smaller opaque disc turns the pie into a ring: at u = 1, (300 - 246) / 2 = 27 pixels
    // wide.
    Image hole;
    hole.shape = ImageShape::Circle;
    hole.color = Color(0.05f, 0.05f, 0.09f, 1.f);
    float dh = d * 0.82f;
    ui_.DrawImage(hole, Affine2D::Translate(ring.center()), Rect(-dh * 0.5f, -dh * 0.5f, dh, dh), 1.f, Color::white());
  }
  Label(std::to_string(secs), ring, 150 * u, Color::white());
  Label("Reward in " + std::to_string(secs) + "s", Rect(0, H * 0.25f, W, 80 * u), 44 * u, Color(1, 1, 1, 0.75f), false);
}

}  // namespace engine
