#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/gl/GLShader.h"

namespace engine {

class Camera;
class Mesh;
class Material;

struct SceneRenderOptions {
  bool shadows = true;
  int shadowMapSize = 1024;
  float shadowDistance = 45.f;  // half-size of the shadowed square around the camera's focus
};

struct SceneRenderStats {
  int drawCalls = 0;
  int instances = 0;
  int culled = 0;
  int triangles = 0;
};

// Draws the 3D scene for one camera: sky, shadow map, lit meshes (identical mesh + material pairs
// in one instanced call), InstancedRenderers, lines, particles. Reads the scene only.
class GLSceneRenderer {
 public:
  ~GLSceneRenderer();
  bool Init(const SceneRenderOptions& o);
  // Draws into the currently bound framebuffer of size w x h; `clear` as the camera asks.
  void Render(const Camera& cam, int w, int h, bool firstCamera);
  const SceneRenderStats& stats() const { return stats_; }
  SceneRenderOptions& options() { return opt_; }

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    uint64_t version = 0;
    std::weak_ptr<Mesh> source;
    uint64_t lastFrame = 0;
  };
  // One draw call: either instances of one GPU mesh, or a run of small objects that were
  // transformed on the CPU into the frame's merged buffer (software GL pays per instance, so
  // hundreds of small objects are far cheaper as one long triangle list).
  struct Batch {
    std::shared_ptr<Mesh> mesh;        // the level of detail drawn in the main pass
    std::shared_ptr<Mesh> shadowMesh;  // the (coarser) one drawn into the shadow map
    std::shared_ptr<Material> material;
    bool castShadows = true;
    bool drawMain = true;
    bool merged = false;
    float nearest = 0;                      // distance of the closest instance, for front-to-back order
    size_t first = 0, count = 0;            // instances: in instance floats / 20; merged: objects drawn
    size_t firstIndex = 0, indexCount = 0;  // merged: range in the merged index buffer
  };
  // One object or instance to draw this frame.
  struct Item {
    const std::shared_ptr<Mesh>* mesh;
    const std::shared_ptr<Mesh>* shadowMesh;
    const std::shared_ptr<Material>* material;
    bool transparent, cast, main, merged;
    float distance;
    Matrix4x4 world;
    Color tint;
  };
  void AppendMerged(const Item& it, bool toMain);
  void DrawMerged(const Batch& b);
  enum class Pass { Shadow, Opaque, Transparent };
  GpuMesh* Upload(const std::shared_ptr<Mesh>& m);
  void CollectBatches(const Camera& cam, int screenH, const Matrix4x4& viewProj, const Matrix4x4* lightVP);
  void DrawBatches(Pass pass, const Matrix4x4& viewProj, const Matrix4x4& lightVP, const Camera& cam);
  void BindInstances(GpuMesh& g, size_t first);
  void DrawSky(const Camera& cam, const Matrix4x4& viewProj, float aspect);
  void DrawLinesAndParticles(const Camera& cam, const Matrix4x4& viewProj);
  void PurgeMeshes();

  SceneRenderOptions opt_;
  // One lit program per fog mode (none, linear, exp, exp2) x unlit x shadowed, built when first
  // needed, with its uniform locations.
  struct LitProgram {
    GLShader shader;
    bool built = false, failed = false;
    uint64_t pass = 0;  // the pass whose shared uniforms it holds
    int uViewProj = -1, uLightVP = -1, uLightDir = -1, uLightColor = -1, uAmbSky = -1, uAmbGround = -1, uCamPos = -1,
        uShadowStrength = -1, uShadowTexel = -1, uFogParams = -1, uFogColor = -1, uColor = -1, uEmission = -1,
        uSurface = -1;
  };
  static constexpr int kLitVariants = 32;  // and for instanced or merged vertices
  LitProgram* Lit(int fog, bool unlit, bool shadows, bool merged);
  LitProgram lit_[kLitVariants];
  uint64_t passSerial_ = 0;
  bool shadowsDrawn_ = false;
  // The shadow map is kept between frames: the key of what it shows, and of this frame's casters.
  uint64_t drawnShadowKey_ = 0, shadowKey_ = 0;
  bool wantShadowIndices_ = true;
  size_t unflushedTriangles_ = 0;  // this frame's lit programs read the shadow map
  GLShader depth_, depthMerged_, sky_, skyPlain_, fx_;
  unsigned instVbo_ = 0, fxVao_ = 0, fxVbo_ = 0;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::vector<Batch> batches_;
  std::vector<Item> items_;
  std::vector<float> mergedVerts_;
  std::vector<uint32_t> mergedIdx_, shadowIdx_;
  unsigned skyVao_ = 0, skyVbo_ = 0, skyIbo_ = 0;
  int skyIndexCount_ = 0;
  unsigned mergedVao_ = 0, mergedVbo_ = 0, mergedIbo_ = 0;
  std::vector<uint32_t> order_;
  std::vector<float> instData_;
  std::vector<float> fxData_;
  uint64_t frame_ = 0;
  SceneRenderStats stats_;
};

}  // namespace engine
