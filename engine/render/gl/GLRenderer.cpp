#include "engine/render/gl/GLRenderer.h"

#include <epoxy/gl.h>

#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/render/Camera.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

GLRenderer::GLRenderer() = default;
GLRenderer::~GLRenderer() = default;

bool GLRenderer::Init(const GLRendererOptions& o) {
#if defined(__GLIBC__)
  // A software GL driver bins every triangle of a frame into freshly allocated blocks (tens of MB
  // for a busy scene) and frees them when the frame is done. With the default trim threshold the C
  // library hands that memory back to the system each frame and the next frame page-faults it all
  // in again, which costs more than drawing. Keep it: the peak is reached again next frame anyway.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, 16 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
  scene_ = std::make_unique<GLSceneRenderer>();
  ui_ = std::make_unique<GLUIRenderer>();
  SceneRenderOptions so;
  so.shadows = o.shadows;
  so.shadowMapSize = o.shadowMapSize;
  so.shadowDistance = o.shadowDistance;
  return scene_->Init(so) && ui_->Init();
}

std::string GLRenderer::glRenderer() const {
  const char* v = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(v ? v : "?") + " / " + (ver ? ver : "?");
}

void GLRenderer::RegisterSprite(const std::string& name, int w, int h, const uint8_t* rgba) {
  if (ui_) ui_->RegisterSprite(name, w, h, rgba);
}

void GLRenderer::Render(int w, int h) {
  stats_ = {};
  glViewport(0, 0, w, h);
  auto cams = Camera::AllInDrawOrder();
  if (cams.empty()) {
    glClearColor(0.12f, 0.14f, 0.2f, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  bool first = true;
  for (Camera* c : cams) {
    scene_->Render(*c, w, h, first);
    ui_->DrawTextMeshes(*c);
    first = false;
    stats_.drawCalls += scene_->stats().drawCalls;
    stats_.instances += scene_->stats().instances;
    stats_.triangles += scene_->stats().triangles;
  }
  // Let the driver rasterise the scene while the canvases are being sent.
  if (!cams.empty()) glFlush();
  ui_->Begin(w, h);
  ui_->DrawCanvases();
  if (overlay_) {
    Overlay ov(*ui_, w, h);
    overlay_(ov);
  }
  ui_->End();
  stats_.uiDrawCalls = ui_->drawCalls();
  stats_.drawCalls += ui_->drawCalls();
}

bool GLRenderer::ReadPixels(int w, int h, std::vector<uint8_t>& rgba) const {
  rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // The window's alpha is meaningless for screenshots.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return glGetError() == GL_NO_ERROR;
}

bool GLRenderer::WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
  if (rgba.size() < static_cast<size_t>(w) * h * 4) return false;
  std::vector<uint8_t> top(rgba.size());
  size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(&top[static_cast<size_t>(y) * row], &rgba[static_cast<size_t>(h - 1 - y) * row], row);
  return stbi_write_png(path.c_str(), w, h, 4, top.data(), static_cast<int>(row)) != 0;
}

}  // namespace engine
