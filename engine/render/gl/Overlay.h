#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace engine {

class GLUIRenderer;

// Drawing calls for overlays painted after the canvases (the simulated rewarded video, debug
// notes). Coordinates are screen pixels with the origin at the bottom-left.
class Overlay {
 public:
  Overlay(GLUIRenderer& ui, int width, int height) : ui_(ui), w_(width), h_(height) {}
  int width() const { return w_; }
  int height() const { return h_; }
  void Fill(Color c);
  void Panel(const Rect& r, Color c, float radius = 0.f, bool shadow = false);
  void Label(const std::string& text, const Rect& r, float size, Color c, bool bold = true,
             TextAnchor anchor = TextAnchor::MiddleCenter);
  // The simulated rewarded video: a dark full-screen panel, a title, a large countdown of the
  // remaining whole seconds and a progress ring.
  void AdCountdown(float remainingSeconds, float totalSeconds = 0.f, const std::string& title = "Rewarded video");

 private:
  GLUIRenderer& ui_;
  int w_, h_;
};

}  // namespace engine
