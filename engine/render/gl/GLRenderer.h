#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl/GLSceneRenderer.h"
#include "engine/render/gl/GLUIRenderer.h"
#include "engine/render/gl/Overlay.h"

namespace engine {

struct GLRendererOptions {
  bool shadows = true;
  int shadowMapSize = 1024;
  float shadowDistance = 45.f;
};

// Draws a frame of the running scene with OpenGL ES 3.0 (a current context is needed): every
// enabled camera by depth, then the canvases by sorting order, then the overlay callback.
// Reads the scene only.
class GLRenderer {
 public:
  using OverlayFn = std::function<void(Overlay&)>;
  GLRenderer();
  ~GLRenderer();
  bool Init(const GLRendererOptions& o = {});
  void Render(int width, int height);
  void SetOverlay(OverlayFn fn) { overlay_ = std::move(fn); }
  void RegisterSprite(const std::string& name, int width, int height, const uint8_t* rgbaTopRowFirst);

  // RGBA8 of the current framebuffer; rows bottom first (origin bottom-left like Input).
  bool ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const;
  static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomFirst);

  struct Stats {
    int drawCalls = 0, instances = 0, triangles = 0, uiDrawCalls = 0;
  };
  const Stats& stats() const { return stats_; }
  std::string glRenderer() const;

 private:
  std::unique_ptr<GLSceneRenderer> scene_;
  std::unique_ptr<GLUIRenderer> ui_;
  OverlayFn overlay_;
  Stats stats_;
};

}  // namespace engine
