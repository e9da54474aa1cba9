/*
 * Draws the 3D scene for one camera at a time with OpenGL. Init must succeed first, with a current
 * context. Render then culls and groups the scene's objects through CollectBatches, redraws the
 * shadow map if its contents would differ, and runs DrawBatches for opaque and transparent
 * objects, with the sky between them and lines and particles last. Small meshes are transformed on
 * the CPU into one shared buffer, while larger ones are uploaded once and drawn instanced. The
 * batch lists, frame counter and shadow keys are members that these steps hand to each other, so
 * their order matters.
 */
#include "engine/render/gl/GLSceneRenderer.h"

#include "engine/render/gl/GLSceneShaders.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/InstancedRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RendererRegistry.h"

namespace engine {

namespace {
using namespace scene_shaders;
constexpr int kInstFloats = 20;  // mat4 + tint
// Meshes up to this size are transformed on the CPU and drawn together (see Batch).
constexpr size_t kMergeMaxVertices = 400;
constexpr float kMinShadowCasterPixels = 8.f;
// Opaque triangles handed to the driver between flushes (see DrawBatches).
constexpr size_t kFlushTriangles = 6000;

// Sends the raw FogMode value, with -1 for no fog. This differs from the numbering Lit takes,
// where 0 is no fog and the modes start at 1.
void SetFogUniforms(const GLShader& s) {
  int mode = -1;
  if (RenderSettings::fog) mode = static_cast<int>(RenderSettings::fogMode);
  glUniform1i(s.Uniform("uFogMode"), mode);
  glUniform3f(s.Uniform("uFogParams"), RenderSettings::fogDensity, RenderSettings::fogStartDistance,
              RenderSettings::fogEndDistance);
  const Color& f = RenderSettings::fogColor;
  glUniform3f(s.Uniform("uFogColor"), f.r, f.g, f.b);
}

// A point is on the inner side when a*x + b*y + c*z + d is not negative.
struct Plane {
  float a, b, c, d;
};
// Adds each of the first three matrix rows to the fourth, and subtracts it, to get the two
// opposite clip planes of that axis. The planes land in world space because m maps world to clip
// space.
void FrustumPlanes(const Matrix4x4& m, Plane out[6]) {
  auto row = [&](int r, int k) { return m.at(r, k); };
  for (int i = 0; i < 3; ++i)
    for (int s = 0; s < 2; ++s) {
      float sign = s ? -1.f : 1.f;
      Plane p{row(3, 0) + sign * row(i, 0), row(3, 1) + sign * row(i, 1), row(3, 2) + sign * row(i, 2),
              row(3, 3) + sign * row(i, 3)};
      // With a unit normal the plane equation gives a true distance, which SphereVisible needs to
      // compare it with a radius.
      float n = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
      if (n > 0) p = {p.a / n, p.b / n, p.c / n, p.d / n};
      out[i * 2 + s] = p;
    }
}
// Rejects a sphere only when it lies wholly behind one plane. One near a frustum corner can pass
// although it is out of view, which costs a draw but never loses a visible object.
bool SphereVisible(const Plane pl[6], const Vector3& c, float r) {
  for (int i = 0; i < 6; ++i)
    if (pl[i].a * c.x + pl[i].b * c.y + pl[i].c * c.z + pl[i].d < -r) return false;
  return true;
}
}  // namespace

// The context that created these objects must still be current here. The members are tested
// because Init can return before it creates them.
GLSceneRenderer::~GLSceneRenderer() {
  for (auto& [id, g] : meshes_) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
  }
  if (instVbo_) glDeleteBuffers(1, &instVbo_);
  if (mergedVbo_) glDeleteBuffers(1, &mergedVbo_);
  if (skyVbo_) glDeleteBuffers(1, &skyVbo_);
  if (skyIbo_) glDeleteBuffers(1, &skyIbo_);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
  if (mergedIbo_) glDeleteBuffers(1, &mergedIbo_);
  if (mergedVao_) glDeleteVertexArrays(1, &mergedVao_);
  if (fxVbo_) glDeleteBuffers(1, &fxVbo_);
  if (fxVao_) glDeleteVertexArrays(1, &fxVao_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
}

// Returns false if a shader fails to build. A shadow framebuffer that is not complete only turns
// shadows off.
bool GLSceneRenderer::Init(const SceneRenderOptions& o) {
  opt_ = o;
  if (!depth_.Build("depth", kDepthVS, kDepthFS) || !depthMerged_.Build("depth", kDepthMergedVS, kDepthFS) ||
      !sky_.Build("sky", kSkyVS, SkyFragmentSource(true).c_str()) ||
      !skyPlain_.Build("sky", kSkyVS, SkyFragmentSource(false).c_str()) || !fx_.Build("fx", kFxVS, kFxFS))
    return false;
  // The everyday programs up front, so a broken one shows at start and the first frame does not stall.
  const int sceneFog = RenderSettings::fog ? static_cast<int>(RenderSettings::fogMode) + 1 : 0;
  // Builds the shadowed variant with the current scene fog and the plain one without fog or
  // shadows, each for instanced and merged drawing. Lit builds other combinations when a material
  // first asks for them.
  for (bool merged : {false, true})
    if (!Lit(sceneFog, false, opt_.shadows, merged) || !Lit(0, false, false, merged)) return false;
  glGenBuffers(1, &instVbo_);
  glGenVertexArrays(1, &fxVao_);
  glGenBuffers(1, &fxVbo_);
  glBindVertexArray(fxVao_);
  glBindBuffer(GL_ARRAY_BUFFER, fxVbo_);
  // Floats per attribute of a line or particle vertex: position, texture coordinate, colour and
  // look. They add up to 10, with byte offsets 0, 12, 20 and 36, and must match what push writes
  // in DrawLinesAndParticles.
  const int comps[4] = {3, 2, 4, 1};
  size_t off = 0;
  for (int i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(static_cast<GLuint>(i));
    glVertexAttribPointer(static_cast<GLuint>(i), comps[i], GL_FLOAT, GL_FALSE, 10 * sizeof(float),
                          reinterpret_cast<const void*>(off));
    off += static_cast<size_t>(comps[i]) * sizeof(float);
  }
  glBindVertexArray(0);
  {
    // Sky grid in NDC: finer rows than columns, since the gradient runs up the screen.
    const int cols = 12, rows = 36;
    std::vector<float> v;
    std::vector<uint16_t> idx;
    for (int r = 0; r <= rows; ++r)
      for (int c = 0; c <= cols; ++c) {
        v.push_back(-1.f + 2.f * static_cast<float>(c) / cols);
        v.push_back(-1.f + 2.f * static_cast<float>(r) / rows);
      }
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        // The corners of one cell, with cols + 1 = 13 vertices to a row. For r = 1, c = 0 they are
        // 13, 14, 26 and 27. The whole grid has 13 * 37 = 481 vertices, so 16-bit indices are
        // enough.
        uint16_t i0 = static_cast<uint16_t>(r * (cols + 1) + c), i1 = static_cast<uint16_t>(i0 + 1);
        uint16_t i2 = static_cast<uint16_t>(i0 + cols + 1), i3 = static_cast<uint16_t>(i2 + 1);
        idx.insert(idx.end(), {i0, i1, i3, i0, i3, i2});
      }
    skyIndexCount_ = static_cast<int>(idx.size());
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    glGenBuffers(1, &skyIbo_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    // The vertex array records the index buffer bound while it is active, so this bind has to come
    // before the vertex array is released below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)), idx.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
  }
  glGenVertexArrays(1, &mergedVao_);
  glGenBuffers(1, &mergedVbo_);
  glGenBuffers(1, &mergedIbo_);
  // The merged vertex array is set up once, with both buffers still empty. CollectBatches refills
  // the same buffer names later, so the recorded bindings and offsets stay valid.
  glBindVertexArray(mergedVao_);
  glBindBuffer(GL_ARRAY_BUFFER, mergedVbo_);
  for (int i = 0; i < 3; ++i) glEnableVertexAttribArray(static_cast<GLuint>(i));
  // The stride of 40 bytes is ten floats: position at 0, normal at 12, colour at 24. Upload and
  // AppendMerged write this same layout.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 40, reinterpret_cast<const void*>(0));
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 40, reinterpret_cast<const void*>(12));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 40, reinterpret_cast<const void*>(24));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mergedIbo_);
  glBindVertexArray(0);

  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, opt_.shadowMapSize, opt_.shadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With a compare mode set, a shadow sampler returns the outcome of testing a reference depth
  // against the stored one, not the depth itself.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  // The framebuffer has only a depth attachment, so colour output is switched off.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) opt_.shadows = false;
  return true;
}

// Returns the GPU copy of a mesh, creating it on first use and refilling it when the mesh's
// version has changed. An edit to a mesh that leaves its version alone is therefore not picked up.
GLSceneRenderer::GpuMesh* GLSceneRenderer::Upload(const std::shared_ptr<Mesh>& m) {
  GpuMesh& g = meshes_[m->id()];
  // Stamped even on a cache hit, since PurgeMeshes drops entries by this value.
  g.lastFrame = frame_;
  if (g.vao && g.version == m->version()) return &g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  g.version = m->version();
  // Kept so that PurgeMeshes can tell when the mesh itself is gone.
  g.source = m;
  std::vector<float> v;
  v.reserve(m->vertices.size() * 10);
  // Normals and colours count only if there is one per vertex. Otherwise the whole mesh gets an
  // upward normal or white.
  bool hasN = m->normals.size() == m->vertices.size(), hasC = m->colors.size() == m->vertices.size();
  for (size_t i = 0; i < m->vertices.size(); ++i) {
    const Vector3& p = m->vertices[i];
    Vector3 n = hasN ? m->normals[i] : Vector3{0, 1, 0};
    Color c = hasC ? m->colors[i] : Color::white();
    v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
  }
  // The vertex array is bound before the buffers so that it records the attribute layout and the
  // index buffer. BindInstances later adds the per-instance attributes to it.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 40, reinterpret_cast<const void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 40, reinterpret_cast<const void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 40, reinterpret_cast<const void*>(24));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->indices.size() * 4), m->indices.data(),
               GL_STATIC_DRAW);
  g.indexCount = static_cast<int>(m->indices.size());
  glBindVertexArray(0);
  return &g;
}

// Points attributes 3 to 7 of the mesh's vertex array at the batch's first instance: four matrix
// columns, then the tint. OpenGL ES 3.0 has no draw call that takes a base instance, so the start
// goes into the pointer offsets and has to be set again for each batch.
void GLSceneRenderer::BindInstances(GpuMesh& g, size_t first) {
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instVbo_);
  for (int i = 0; i < 5; ++i) {
    GLuint loc = static_cast<GLuint>(3 + i);
    glEnableVertexAttribArray(loc);
    // For first = 3 and i = 1 the offset is (3 * 20 + 4) * 4 = 256 bytes.
    glVertexAttribPointer(
        loc, 4, GL_FLOAT, GL_FALSE, kInstFloats * sizeof(float),
        reinterpret_cast<const void*>((first * kInstFloats + static_cast<size_t>(i) * 4) * sizeof(float)));
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(loc, 1);
  }
}

namespace {
// The level of detail for an object whose bounding sphere is `px` pixels tall on screen, and one
// step coarser for the shadow map (whose texels are larger than screen pixels at these ranges).
void PickLod(const std::shared_ptr<Mesh>& full, float px, const std::shared_ptr<Mesh>*& main,
             const std::shared_ptr<Mesh>*& shadow) {
  // Level 0 is the full mesh and level n is lods[n - 1]. The walk stops at the first level whose
  // pixel limit is exceeded or whose mesh is missing or empty, so limits must fall from one level
  // to the next. With limits 100 and 40, a size of 60 gives level 1 for the screen and level 2 for
  // the shadow.
  const auto& lods = full->lods;
  size_t level = 0;
  while (level < lods.size() && lods[level].mesh && !lods[level].mesh->indices.empty() &&
         px <= lods[level].maxScreenPixels)
    ++level;
  // Both results point at shared_ptrs owned by the caller or by the mesh's level list, so they are
  // valid only while those stay unchanged.
  main = level == 0 ? &full : &lods[level - 1].mesh;
  size_t sl = std::min(level + 1, lods.size());
  while (sl > level && (!lods[sl - 1].mesh || lods[sl - 1].mesh->indices.empty())) --sl;
  shadow = sl == 0 ? &full : &lods[sl - 1].mesh;
}
// The length of the longest of the first three columns. Using the largest axis keeps a scaled
// bounding sphere big enough under uneven scale: (1, 3, 2) gives 3.
float MaxAxisScale(const Matrix4x4& M) {
  float best = 0;
  for (int c = 0; c < 3; ++c) {
    const float* k = M.m + c * 4;
    best = std::max(best, k[0] * k[0] + k[1] * k[1] + k[2] * k[2]);
  }
  return std::sqrt(best);
}
}  // namespace

// Appends the object's vertices, already placed and tinted, to the shared buffer, and its indices
// to the screen list, the shadow list or both. Both lists refer to the same vertices, so an object
// in both is transformed only once.
void GLSceneRenderer::AppendMerged(const Item& it, bool toMain) {
  const Mesh& m = **it.mesh;
  const float* M = it.world.m;
  // Mesh indices start at 0, so they are shifted by the vertices already present. After a
  // 24-vertex mesh the buffer holds 240 floats, base is 24 and index 5 becomes 29.
  uint32_t base = static_cast<uint32_t>(mergedVerts_.size() / 10);
  bool hasN = m.normals.size() == m.vertices.size(), hasC = m.colors.size() == m.vertices.size();
  size_t at = mergedVerts_.size();
  mergedVerts_.resize(at + m.vertices.size() * 10);
  float* out = mergedVerts_.data() + at;
  for (size_t i = 0; i < m.vertices.size(); ++i, out += 10) {
    const Vector3& p = m.vertices[i];
    Vector3 n = hasN ? m.normals[i] : Vector3{0, 1, 0};
    Color c = hasC ? m.colors[i] : Color::white();
    // The matrix is stored by columns, so the translation sits in M[12] to M[14].
    out[0] = M[0] * p.x + M[4] * p.y + M[8] * p.z + M[12];
    out[1] = M[1] * p.x + M[5] * p.y + M[9] * p.z + M[13];
    out[2] = M[2] * p.x + M[6] * p.y + M[10] * p.z + M[14];
    out[3] = M[0] * n.x + M[4] * n.y + M[8] * n.z;
    out[4] = M[1] * n.x + M[5] * n.y + M[9] * n.z;
    out[5] = M[2] * n.x + M[6] * n.y + M[10] * n.z;
    // Tint is baked into the vertex colour, which lets objects with different tints share one draw
    // call.
    out[6] = c.r * it.tint.r;
    out[7] = c.g * it.tint.g;
    out[8] = c.b * it.tint.b;
    out[9] = c.a * it.tint.a;
  }
  if (toMain)
    for (uint32_t k : m.indices) mergedIdx_.push_back(base + k);
  // Shadow indices are left out when the cached shadow map will be reused.
  if (it.cast && wantShadowIndices_)
    for (uint32_t k : m.indices) shadowIdx_.push_back(base + k);
}

// Rebuilds everything that DrawBatches reads. It gathers the visible objects and shadow casters
// into items_, hashes the casters into shadowKey_, sorts and groups the items into batches, and
// uploads the instance and merged buffers. A null lightVP means no shadows, in which case no
// object is kept as a caster.
void GLSceneRenderer::CollectBatches(const Camera& cam, int screenH, const Matrix4x4& viewProj,
                                     const Matrix4x4* lightVP) {
  batches_.clear();
  instData_.clear();
  items_.clear();
  mergedVerts_.clear();
  mergedIdx_.clear();
  shadowIdx_.clear();
  Plane planes[6], lplanes[6];
  FrustumPlanes(viewProj, planes);
  // Without a light view lplanes stays unset; the lightVP test that comes first in inShadow keeps
  // it from being read.
  if (lightVP) FrustumPlanes(*lightVP, lplanes);
  const Vector3 camPos = cam.gameObject()->transform()->position();
  // Pixels of screen height per world unit at distance 1.
  const float pxPerUnit = static_cast<float>(screenH) / (2.f * std::tan(cam.fieldOfView * 0.5f * 0.0174533f));

  // Culls one placement against the camera and the light, picks its detail and queues it.
  auto add = [&](const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat, bool castShadows,
                 const Matrix4x4& M, Color tint) {
    const Mesh& m = *mesh;
    // The bounding sphere encloses the mesh's bounding box. For a unit cube at scale 2 the radius
    // is 1.732 * 0.5 * 2 = 1.73.
    Vector3 bc = (m.boundsMin + m.boundsMax) * 0.5f;
    float br = (m.boundsMax - m.boundsMin).magnitude() * 0.5f * MaxAxisScale(M);
    Vector3 wc = M.MultiplyPoint3x4(bc);
    bool inMain = SphereVisible(planes, wc, br);
    bool inShadow = lightVP && castShadows && !mat->transparent && SphereVisible(lplanes, wc, br);
    if (!inMain && !inShadow) {
      ++stats_.culled;
      return;
    }
    // Culling and pixel size are worked out from the sphere alone, before any vertex is touched.
    float dist = (wc - camPos).magnitude();
    // Size is measured at the sphere's nearest point, and the floor of 0.05 covers a camera inside
    // the sphere. At 1080 pixels and a 60 degree view there are about 935 pixels per unit, so a
    // radius of 0.866 whose near side is 10 units away is about 162 pixels tall.
    float px = 2.f * br * pxPerUnit / std::max(dist - br, 0.05f);
    // A caster only a few pixels big leaves a shadow too small to see (and fogged): skip it.
    if (inShadow && px < kMinShadowCasterPixels) {
      // An object kept only for its shadow now has no use left and counts as culled; one that is
      // also in view stays.
      inShadow = false;
      if (!inMain) {
        ++stats_.culled;
        return;
      }
    }
    Item it{};
    PickLod(mesh, px, it.mesh, it.shadowMesh);
    it.material = &mat;
    it.transparent = mat->transparent;
    it.cast = inShadow;
    it.main = inMain;
    // The test uses the chosen detail level, not the full mesh, so an object can change from
    // instanced to merged drawing as it moves away.
    it.merged = (*it.mesh)->vertices.size() <= kMergeMaxVertices;
    if (it.merged) it.shadowMesh = it.mesh;  // shares the transformed vertices
    it.distance = dist;
    it.world = M;
    it.tint = tint;
    // The item holds pointers to the shared_ptrs of the components and level lists. Those must not
    // change before the batches below have taken their own copies.
    items_.push_back(it);
  };
  for (MeshRenderer* r : RendererRegistry<MeshRenderer>::All()) {
    if (!r->isActiveAndEnabled() || !r->sharedMaterial) continue;
    MeshFilter* f = r->filter();
    if (!f || !f->mesh || f->mesh->indices.empty()) continue;
    const Transform* t = r->gameObject()->transform();
    add(f->mesh, r->sharedMaterial, r->castShadows, Matrix4x4::TRS(t->position(), t->rotation(), t->lossyScale()),
        Color::white());
  }
  for (InstancedRenderer* ir : RendererRegistry<InstancedRenderer>::All()) {
    if (!ir->isActiveAndEnabled() || !ir->mesh || !ir->material || ir->count() == 0 || ir->mesh->indices.empty())
      continue;
    const Transform* t = ir->gameObject()->transform();
    // In world space mode the matrices are used as they are and the object's transform has no
    // effect.
    Matrix4x4 parent =
        ir->worldSpace ? Matrix4x4::Identity() : Matrix4x4::TRS(t->position(), t->rotation(), t->lossyScale());
    const auto& mats = ir->matrices();
    const auto& tints = ir->tints();
    // Each instance is culled and given its detail level separately. Instances beyond the end of
    // the tint list are white.
    for (size_t i = 0; i < mats.size(); ++i)
      add(ir->mesh, ir->material, ir->castShadows, ir->worldSpace ? mats[i] : parent * mats[i],
          i < tints.size() ? tints[i] : Color::white());
  }

  // What the shadow map would show: every caster's mesh, detail and placement, and the light's
  // view. While it stays the same, last frame's map is still right and is not drawn again.
  shadowKey_ = 0;
  if (lightVP) {
    uint64_t h = 1469598103934665603ull;
    // Mixing depends on order, so the same casters listed in a different order give another key
    // and merely cause an extra redraw.
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    auto mixFloats = [&mix](const float* f, size_t n) {
      for (size_t i = 0; i < n; ++i) {
        uint32_t bits;
        // Copies the float's bits without a numeric conversion, so even the smallest movement
        // changes the key.
        std::memcpy(&bits, f + i, sizeof bits);
        mix(bits);
      }
    };
    mixFloats(lightVP->m, 16);
    uint64_t casters = 0;
    for (const Item& it : items_) {
      if (!it.cast) continue;
      ++casters;
      const Mesh& sm = **it.shadowMesh;
      // The id and version stand for the geometry, so changed vertices cause a redraw only if the
      // mesh's version changes too.
      mix(sm.id());
      mix(sm.version());
      mix(it.merged ? 1 : 0);
      mixFloats(it.world.m, 16);
    }
    mix(casters);
    shadowKey_ = h | 1;  // never 0, which stands for "no map"
  }
  // Must be settled before the grouping loop, because AppendMerged reads wantShadowIndices_ there.
  const bool shadowCached = shadowKey_ != 0 && shadowKey_ == drawnShadowKey_;
  wantShadowIndices_ = !shadowCached;

  // Batches: merged objects by material, instanced ones by mesh + material + passes. Opaque
  // objects run front to back so the depth test rejects hidden pixels before they are shaded;
  // transparent ones back to front so they blend in order.
  order_.resize(items_.size());
  // Sorting indices avoids moving the items, which each carry a whole matrix.
  for (size_t i = 0; i < items_.size(); ++i) order_[i] = static_cast<uint32_t>(i);
  // Orders items by what has to be equal within a batch: two items belong together when neither is
  // less than the other. Addresses are compared only to bring equal ones together. Opaque items
  // come before transparent ones, which the split further down relies on.
  auto groupLess = [&](const Item& a, const Item& b) {
    if (a.transparent != b.transparent) return !a.transparent;
    if (a.merged != b.merged) return a.merged;
    if (a.material->get() != b.material->get()) return a.material->get() < b.material->get();
    // Merged objects with the same material share a batch whatever their meshes, since their
    // vertices are already in one buffer.
    if (a.merged) return false;
    if (a.mesh->get() != b.mesh->get()) return a.mesh->get() < b.mesh->get();
    if (a.shadowMesh->get() != b.shadowMesh->get()) return a.shadowMesh->get() < b.shadowMesh->get();
    if (a.cast != b.cast) return a.cast;
    return a.main && !b.main;
  };
  std::sort(order_.begin(), order_.end(), [&](uint32_t ia, uint32_t ib) {
    const Item &a = items_[ia], &b = items_[ib];
    if (groupLess(a, b)) return true;
    if (groupLess(b, a)) return false;
    if (a.distance != b.distance) return a.transparent ? a.distance > b.distance : a.distance < b.distance;
    // Equal distances fall back to collection order, so the result is the same from frame to
    // frame.
    return ia < ib;
  });
  for (size_t k = 0; k < order_.size(); ++k) {
    const Item& it = items_[order_[k]];
    if (it.merged && !it.main) {
      if (!shadowCached) AppendMerged(it, false);  // a shadow caster out of view
      continue;
    }
    // A batch starts when the group changes, or when the previous merged item was a caster out of
    // view and so may not have opened one.
    bool fresh = batches_.empty() || k == 0 || groupLess(items_[order_[k - 1]], it) ||
                 (it.merged && !items_[order_[k - 1]].main);
    // Take visible A, out-of-view caster B and visible C, all merged with one material. A opens a
    // batch, B adds only shadow indices, and C looks fresh because B is not in view. C still joins
    // A's batch, as their screen indices are contiguous.
    if (fresh && it.merged && !batches_.empty() && batches_.back().merged && batches_.back().drawMain &&
        batches_.back().material.get() == it.material->get())
      fresh = false;  // the run was only interrupted by out-of-view casters
    if (fresh) {
      Batch b;
      b.mesh = *it.mesh;
      b.shadowMesh = *it.shadowMesh;
      b.material = *it.material;
      // Merged casters go into the single shadow batch below; marking this batch too would draw
      // them twice.
      b.castShadows = it.merged ? false : it.cast;
      b.drawMain = it.main;
      b.merged = it.merged;
      b.nearest = it.distance;
      // Instance and index starts are counted from the beginning of the shared buffers, so batches
      // can be reordered later without touching the data.
      b.first = instData_.size() / kInstFloats;
      b.firstIndex = mergedIdx_.size();
      batches_.push_back(std::move(b));
    }
    Batch& b = batches_.back();
    ++b.count;
    b.nearest = std::min(b.nearest, it.distance);
    if (it.merged) {
      AppendMerged(it, true);
      // Recomputed after each append, so the range always ends at the last index written.
      b.indexCount = mergedIdx_.size() - b.firstIndex;
    } else {
      // 16 matrix floats and 4 tint floats make up the kInstFloats that BindInstances steps by.
      instData_.insert(instData_.end(), it.world.m, it.world.m + 16);
      instData_.insert(instData_.end(), {it.tint.r, it.tint.g, it.tint.b, it.tint.a});
    }
  }
  // Every merged shadow caster goes into the shadow map in one call.
  if (!shadowIdx_.empty()) {
    Batch b;
    // The shadow pass does not read the material, so that of the first item merely fills the
    // field.
    b.material = items_.front().material ? *items_.front().material : nullptr;
    b.castShadows = true;
    b.drawMain = false;
    b.merged = true;
    // The shadow indices are placed behind all the screen indices in the same buffer, and
    // firstIndex has to be taken before they are inserted.
    b.firstIndex = mergedIdx_.size();
    b.indexCount = shadowIdx_.size();
    mergedIdx_.insert(mergedIdx_.end(), shadowIdx_.begin(), shadowIdx_.end());
    batches_.push_back(std::move(b));
  }
  // Opaque batches by their nearest object; transparent ones stay after them.
  auto firstTransparent = std::find_if(batches_.begin(), batches_.end(),
                                       [](const Batch& b) { return b.drawMain && b.material->transparent; });
  // Transparent batches are left out of this sort, which would put the nearest first, and keep the
  // order that the item sort gave them.
  std::stable_sort(batches_.begin(), firstTransparent,
                   [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
  if (!instData_.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, instVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instData_.size() * sizeof(float)), instData_.data(),
                 GL_STREAM_DRAW);
  }
  if (!mergedIdx_.empty()) {
    // The index buffer binding belongs to the vertex array. Without this bind the index upload
    // below would go to another vertex array's buffer or fail.
    glBindVertexArray(mergedVao_);
    glBindBuffer(GL_ARRAY_BUFFER, mergedVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mergedVerts_.size() * sizeof(float)), mergedVerts_.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mergedIdx_.size() * sizeof(uint32_t)),
                 mergedIdx_.data(), GL_STREAM_DRAW);
    glBindVertexArray(0);
  }
}

// Draws one index range of the merged buffer. The offset is in bytes, so firstIndex = 36 starts at
// byte 144.
void GLSceneRenderer::DrawMerged(const Batch& b) {
  glBindVertexArray(mergedVao_);  // placement and tint are already applied (merged programs)
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(b.firstIndex * sizeof(uint32_t)));
}

// Returns the program for one combination of options, building it on first use, or null if it
// cannot be built.
GLSceneRenderer::LitProgram* GLSceneRenderer::Lit(int fog, bool unlit, bool shadows, bool merged) {
  fog = std::clamp(fog, 0, 3);
  // Each combination has its own slot: merged, fog mode 3, lit and shadowed is 16 + 12 + 0 + 1 =
  // 29. The highest slot is 31.
  LitProgram& p = lit_[(merged ? 16 : 0) + fog * 4 + (unlit ? 2 : 0) + (shadows ? 1 : 0)];
  if (p.built) return &p;
  if (p.failed) return nullptr;
  if (!p.shader.Build("lit", merged ? kLitMergedVS : kLitVS, LitFragmentSource(fog, unlit, shadows).c_str())) {
    // Remembered so that a broken program is not compiled again for each batch and frame.
    p.failed = true;
    return nullptr;
  }
  p.built = true;
  const GLShader& s = p.shader;
  s.Use();
  // Texture unit 2 is where DrawBatches binds the shadow map. Uniform values stay with the
  // program, so setting it once is enough.
  glUniform1i(s.Uniform("uShadowMap"), 2);
  // Locations are looked up once here, which spares DrawBatches a lookup by name for each batch.
  p.uViewProj = s.Uniform("uViewProj");
  p.uLightVP = s.Uniform("uLightVP");
  p.uLightDir = s.Uniform("uLightDir");
  p.uLightColor = s.Uniform("uLightColor");
  p.uAmbSky = s.Uniform("uAmbSky");
  p.uAmbGround = s.Uniform("uAmbGround");
  p.uCamPos = s.Uniform("uCamPos");
  p.uShadowStrength = s.Uniform("uShadowStrength");
  p.uShadowTexel = s.Uniform("uShadowTexel");
  p.uFogParams = s.Uniform("uFogParams");
  p.uFogColor = s.Uniform("uFogColor");
  p.uColor = s.Uniform("uColor");
  p.uEmission = s.Uniform("uEmission");
  p.uSurface = s.Uniform("uSurface");
  return &p;
}

// Draws the batches that belong to one pass, in the order CollectBatches left them. For the shadow
// pass the caller gives the light's matrix as viewProj and binds the shadow framebuffer first.
void GLSceneRenderer::DrawBatches(Pass pass, const Matrix4x4& viewProj, const Matrix4x4& lightVP, const Camera& cam) {
  const bool shadowPass = pass == Pass::Shadow;
  bool any = false;
  for (const Batch& b : batches_)
    if (shadowPass ? b.castShadows : (b.drawMain && b.material->transparent == (pass == Pass::Transparent))) any = true;
  if (!any) return;
  // A new serial makes each lit program's shared values count as out of date, so frameUniforms
  // sends them again on first use in this pass.
  ++passSerial_;
  Light* light = Light::Main();
  const bool sh = shadowsDrawn_;
  const int sceneFog = RenderSettings::fog ? static_cast<int>(RenderSettings::fogMode) + 1 : 0;
  // Values shared by every lit program, set once a pass on each program used.
  auto frameUniforms = [&](LitProgram& p) {
    if (p.pass == passSerial_) return;
    p.pass = passSerial_;
    glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, viewProj.m);
    glUniformMatrix4fv(p.uLightVP, 1, GL_FALSE, lightVP.m);
    Vector3 ld = light ? light->gameObject()->transform()->forward() : Vector3{0.3f, -1, 0.4f}.normalized();
    // Without a main light the light colour is black and the direction is only a placeholder.
    Color lc = light ? light->color * light->intensity : Color(0, 0, 0, 1);
    glUniform3f(p.uLightDir, ld.x, ld.y, ld.z);
    glUniform3f(p.uLightColor, lc.r, lc.g, lc.b);
    Color as = RenderSettings::ambientLight * RenderSettings::ambientIntensity;
    Color ag = RenderSettings::ambientGroundColor * RenderSettings::ambientIntensity;
    glUniform3f(p.uAmbSky, as.r, as.g, as.b);
    glUniform3f(p.uAmbGround, ag.r, ag.g, ag.b);
    Vector3 cp = cam.gameObject()->transform()->position();
    glUniform3f(p.uCamPos, cp.x, cp.y, cp.z);
    glUniform1f(p.uShadowStrength, light ? light->shadowStrength : 0.f);
    // Three quarters of a shadow texel in texture coordinates; at a map size of 1024 that is about
    // 0.00073.
    glUniform1f(p.uShadowTexel, 0.75f / static_cast<float>(opt_.shadowMapSize));
    glUniform3f(p.uFogParams, RenderSettings::fogDensity, RenderSettings::fogStartDistance,
                RenderSettings::fogEndDistance);
    const Color& f = RenderSettings::fogColor;
    glUniform3f(p.uFogColor, f.r, f.g, f.b);
  };
  const GLShader* depthCurrent = nullptr;
  if (!shadowPass) {
    // Unit 2 matches the sampler value set in Lit. The shadow pass skips this because it is
    // writing to that very texture.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);
  }
  LitProgram* current = nullptr;
  bool blending = false;
  for (Batch& b : batches_) {
    if (shadowPass ? !b.castShadows : !b.drawMain) continue;
    if (!shadowPass && b.material->transparent != (pass == Pass::Transparent)) continue;
    // Merged batches have no mesh of their own on the GPU, so g is null for them and must be read
    // only when b.merged is false.
    GpuMesh* g = b.merged ? nullptr : Upload(shadowPass ? b.shadowMesh : b.mesh);
    if (!shadowPass) {
      const Material& m = *b.material;
      // Blending is switched on at the first transparent batch. Depth writes go off with it, so
      // one transparent surface does not hide another drawn after it, and both are restored after
      // the loop.
      if (m.transparent && !blending) {
        blending = true;
        glEnable(GL_BLEND);
        // Colour blends by source alpha, while the alpha channel accumulates coverage: 0.5 drawn
        // over 0.5 leaves 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      }
      // Materials that ignore fog use the fog-free program, and unlit ones do not ask for shadows,
      // which keeps down the number of variants built.
      LitProgram* p = Lit(m.receiveFog ? sceneFog : 0, m.unlit, sh && !m.unlit, b.merged);
      // If the program could not be built, the batch is left out and the rest of the frame still
      // draws.
      if (!p) continue;
      if (p != current) {
        p->shader.Use();
        frameUniforms(*p);
        current = p;
      }
      glUniform4f(p->uColor, m.color.r, m.color.g, m.color.b, m.color.a);
      glUniform3f(p->uEmission, m.emission.r, m.emission.g, m.emission.b);
      glUniform2f(p->uSurface, m.smoothness, m.rimLight);
      // Instances and triangles are counted for the screen passes only, whereas drawCalls below
      // includes the shadow pass.
      stats_.instances += static_cast<int>(b.count);
      stats_.triangles += b.merged ? static_cast<int>(b.indexCount / 3) : g->indexCount / 3 * static_cast<int>(b.count);
    } else if (const GLShader* d = b.merged ? &depthMerged_ : &depth_; d != depthCurrent) {
      // The two depth programs are switched only when needed. The matrix is sent at each switch,
      // as each program keeps its own uniforms.
      d->Use();
      glUniformMatrix4fv(d->Uniform("uViewProj"), 1, GL_FALSE, viewProj.m);
      depthCurrent = d;
    }
    if (b.merged) {
      DrawMerged(b);
    } else {
      BindInstances(*g, b.first);
      glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    }
    ++stats_.drawCalls;
    if (pass == Pass::Opaque) {
      // A software renderer starts rasterising only at a flush: handing the opaque pass over in
      // chunks lets its raster threads shade the first objects while this thread still sends the
      // rest, instead of all of them waiting for the end of the frame.
      unflushedTriangles_ += b.merged ? b.indexCount / 3 : static_cast<size_t>(g->indexCount / 3) * b.count;
      if (unflushedTriangles_ >= kFlushTriangles) {
        glFlush();
        unflushedTriangles_ = 0;
      }
    }
  }
  glBindVertexArray(0);
  if (blending) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
}

// Fills the background with a gradient and, if it can be in view, the sun disc. With fog on, the
// ground takes the fog colour and the horizon leans towards it.
void GLSceneRenderer::DrawSky(const Camera& cam, const Matrix4x4& viewProj, float aspect) {
  Light* light = Light::Main();
  Vector3 ld = light ? light->gameObject()->transform()->forward() : Vector3{0, -1, 0};
  // The disc fades below a 1/255 step about 12 degrees from the sun's centre: when that circle lies
  // wholly outside the view (measured from the corner of the frustum), no pixel needs it.
  const Transform* ct = cam.gameObject()->transform();
  float tanY = std::tan(cam.fieldOfView * 0.5f * 0.0174533f), tanX = tanY * aspect;
  // Half the angle across the view's diagonal. A 60 degree view at 16:9 gives about 49.7 degrees,
  // so the plain program is used once the sun is more than 64.7 degrees from the view direction.
  float halfDiag = std::atan(std::sqrt(tanX * tanX + tanY * tanY));
  // The light's forward vector points away from the sun, hence the minus sign. The clamp stops
  // rounding just past 1 from making acos return NaN.
  float toSun = std::acos(std::clamp(Vector3::Dot(ct->forward().normalized(), -ld.normalized()), -1.f, 1.f));
  const GLShader& s = toSun > halfDiag + 15.f * 0.0174533f ? skyPlain_ : sky_;
  s.Use();
  Matrix4x4 inv = viewProj.Inverse();
  glUniformMatrix4fv(s.Uniform("uInvViewProj"), 1, GL_FALSE, inv.m);
  Vector3 cp = ct->position();
  glUniform3f(s.Uniform("uCamPos"), cp.x, cp.y, cp.z);
  Color top = RenderSettings::skyTopColor, hor = RenderSettings::skyHorizonColor;
  Color ground = RenderSettings::fog ? RenderSettings::fogColor : RenderSettings::ambientGroundColor;
  // Moves the horizon 60% of the way to the fog colour: a channel at 0.5 with fog at 1.0 becomes
  // 0.8.
  if (RenderSettings::fog) hor = Color::Lerp(hor, RenderSettings::fogColor, 0.6f);
  glUniform3f(s.Uniform("uTop"), top.r, top.g, top.b);
  glUniform3f(s.Uniform("uHorizon"), hor.r, hor.g, hor.b);
  glUniform3f(s.Uniform("uGround"), ground.r, ground.g, ground.b);
  Color lc = light ? light->color : Color(0, 0, 0, 1);
  glUniform3f(s.Uniform("uSunDir"), ld.x, ld.y, ld.z);
  glUniform3f(s.Uniform("uSunColor"), lc.r, lc.g, lc.b);
  glBindVertexArray(skyVao_);
  // The sky leaves no depth behind, so transparent objects drawn later are tested against the
  // opaque ones only.
  glDepthMask(GL_FALSE);
  glDrawElements(GL_TRIANGLES, skyIndexCount_, GL_UNSIGNED_SHORT, nullptr);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  ++stats_.drawCalls;
}

// Builds camera-facing triangles on the CPU for lines and particles, in world space, and draws
// them in at most two calls: normal blending first, then additive.
void GLSceneRenderer::DrawLinesAndParticles(const Camera& cam, const Matrix4x4& viewProj) {
  const Transform* ct = cam.gameObject()->transform();
  Vector3 camPos = ct->position(), camRight = ct->right(), camUp = ct->up();
  // Writes the ten floats of one vertex in the order that Init set up for fxVao_.
  auto push = [&](std::vector<float>& v, const Vector3& p, float u, float w, const Color& c, float look) {
    v.insert(v.end(), {p.x, p.y, p.z, u, w, c.r, c.g, c.b, c.a, look});
  };
  std::vector<float> alpha, add;
  for (LineRenderer* lr : RendererRegistry<LineRenderer>::All()) {
    // A line needs two points; this also keeps the division by n - 1 below from being a division
    // by zero.
    if (!lr->isActiveAndEnabled() || lr->positionCount() < 2) continue;
    int n = lr->positionCount();
    std::vector<Vector3> pts(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) pts[static_cast<size_t>(i)] = lr->WorldPosition(i);
    std::vector<Vector3> l(static_cast<size_t>(n)), r(static_cast<size_t>(n));
    std::vector<Color> cols(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      size_t k = static_cast<size_t>(i);
      // The direction runs from the previous point to the next one. At either end the missing
      // neighbour is replaced by the point itself.
      Vector3 tan = pts[std::min(k + 1, k == static_cast<size_t>(n - 1) ? k : k + 1)] - pts[k == 0 ? 0 : k - 1];
      Vector3 toCam = (camPos - pts[k]).normalized();
      // At right angles to both the line and the view, so the ribbon turns its flat side to the
      // camera.
      Vector3 side = Vector3::Cross(tan, toCam).normalized();
      float t = static_cast<float>(i) / static_cast<float>(n - 1);
      float w = lr->WidthAt(t) * 0.5f;
      l[k] = pts[k] - side * w;
      r[k] = pts[k] + side * w;
      cols[k] = lr->ColorAt(i, t);
    }
    // Two triangles per segment. Neighbouring segments reuse the same left and right points, so no
    // gap opens at a bend. Lines take look 1, the value square particles get.
    for (size_t k = 0; k + 1 < static_cast<size_t>(n); ++k) {
      push(alpha, l[k], 0.5f, 0.5f, cols[k], 1);
      push(alpha, r[k], 0.5f, 0.5f, cols[k], 1);
      push(alpha, r[k + 1], 0.5f, 0.5f, cols[k + 1], 1);
      push(alpha, l[k], 0.5f, 0.5f, cols[k], 1);
      push(alpha, r[k + 1], 0.5f, 0.5f, cols[k + 1], 1);
      push(alpha, l[k + 1], 0.5f, 0.5f, cols[k + 1], 1);
    }
  }
  for (ParticleSystem* ps : RendererRegistry<ParticleSystem>::All()) {
    if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
    auto& dst = ps->additive ? add : alpha;
    float look =
        ps->look == ParticleSystem::Look::SoftCircle ? 0.f : (ps->look == ParticleSystem::Look::Square ? 1.f : 2.f);
    for (const Particle& p : ps->particles()) {
      Vector3 c = ps->WorldPosition(p);
      float a = p.rotation * 0.0174533f, cs = std::cos(a), sn = std::sin(a);
      float h = p.size * 0.5f;
      // Turns the camera's right and up axes by the particle's angle, scaled to half its size. At
      // 90 degrees rx is the camera's up and uy is its left.
      Vector3 rx = (camRight * cs + camUp * sn) * h, uy = (camUp * cs - camRight * sn) * h;
      Vector3 q[4] = {c - rx - uy, c + rx - uy, c + rx + uy, c - rx + uy};
      const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
      const int tri[6] = {0, 1, 2, 0, 2, 3};
      for (int i : tri) push(dst, q[i], us[i], vs[i], p.color, look);
    }
  }
  // Returns before any GL state is changed.
  if (alpha.empty() && add.empty()) return;
  fx_.Use();
  glUniformMatrix4fv(fx_.Uniform("uViewProj"), 1, GL_FALSE, viewProj.m);
  glUniform3f(fx_.Uniform("uCamPos"), camPos.x, camPos.y, camPos.z);
  SetFogUniforms(fx_);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  // A ribbon's winding depends on how the line runs across the screen, so culling could remove
  // parts of it.
  glDisable(GL_CULL_FACE);
  glBindVertexArray(fxVao_);
  glBindBuffer(GL_ARRAY_BUFFER, fxVbo_);
  for (int pass = 0; pass < 2; ++pass) {
    auto& v = pass ? add : alpha;
    if (v.empty()) continue;
    glUniform1i(fx_.Uniform("uAdditive"), pass);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied; additive writes alpha 0
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
    // Ten floats make one vertex.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 10));
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Frees GPU copies whose mesh is gone or which have not been used for more than 600 frames. A mesh
// that is still alive is simply uploaded again when next needed.
void GLSceneRenderer::PurgeMeshes() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired() || frame_ - it->second.lastFrame > 600) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      // erase returns the next entry, so the iterator advances by hand only in the other branch.
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

// Draws the view of one camera into the framebuffer bound on entry. Pass first = true for the
// frame's first camera so that old colours are cleared whatever its clear flags say.
void GLSceneRenderer::Render(const Camera& cam, int w, int h, bool first) {
  // Counts cameras drawn, not screen frames: with two cameras it rises by two per frame, and
  // PurgeMeshes ages its entries accordingly.
  ++frame_;
  stats_ = {};
  GLint fbo = 0;
  // Remembered so that drawing the shadow map can return to the caller's framebuffer, which need
  // not be the window's.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
  Matrix4x4 view = cam.worldToCameraMatrix();
  Matrix4x4 proj = Matrix4x4::Perspective(cam.fieldOfView, static_cast<float>(w) / static_cast<float>(std::max(1, h)),
                                          cam.nearClipPlane, cam.farClipPlane);
  Matrix4x4 vp = proj * view;

  // Shadow map: an orthographic view along the light around the point the camera looks at.
  Matrix4x4 lightVP;
  Light* light = Light::Main();
  bool shadows = opt_.shadows && light && light->shadows && light->shadowStrength > 0;
  shadowsDrawn_ = shadows;
  if (shadows) {
    const Transform* ct = cam.gameObject()->transform();
    // With the default distance of 45 the centre is 27 units ahead. Seen from straight above, a
    // level camera gets shadows from 18 units behind it to 72 in front.
    Vector3 focus = ct->position() + ct->forward() * (opt_.shadowDistance * 0.6f);
    Vector3 ld = light->gameObject()->transform()->forward();
    float R = opt_.shadowDistance;
    // Snap the focus to whole shadow texels so edges do not crawl as the camera moves.
    Quaternion lr = Quaternion::LookRotation(ld, std::fabs(ld.y) > 0.99f ? Vector3::forward() : Vector3::up());
    // The rounding is done in the light's own axes, where x and y run along the rows and columns
    // of the shadow map.
    Vector3 lf = Quaternion::Inverse(lr) * focus;
    // With R = 45 and a 1024 map a texel is 90 / 1024 = 0.088 units, so lf.x = 1.0 snaps down to
    // 11 texels, or 0.967.
    float texel = 2 * R / static_cast<float>(opt_.shadowMapSize);
    lf.x = std::floor(lf.x / texel) * texel;
    lf.y = std::floor(lf.y / texel) * texel;
    focus = lr * lf;
    // The light's viewpoint sits 2R before the focus and the far plane is at 4R, so casters up to
    // almost 2R on the light's side of the focus are still caught.
    Matrix4x4 lightToWorld = Matrix4x4::TRS(focus - ld * (R * 2), lr, Vector3::one());
    // The light's placement looks along +z, while OpenGL view space looks along -z, hence the
    // flip.
    Matrix4x4 lview = Matrix4x4::Scale({1, 1, -1}) * lightToWorld.Inverse();
    lightVP = Matrix4x4::Ortho(-R, R, -R, R, 0.1f, R * 4) * lview;
  }
  // Has to run before the test below, since it computes shadowKey_.
  CollectBatches(cam, h, vp, shadows ? &lightVP : nullptr);
  unflushedTriangles_ = 0;
  // There is one map and one key for all cameras, so cameras with different light views cause a
  // redraw each time they alternate.
  if (shadows && shadowKey_ != drawnShadowKey_) {
    drawnShadowKey_ = shadowKey_;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, opt_.shadowMapSize, opt_.shadowMapSize);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Clearing comes before DrawBatches, which returns early without casters, so the map is then
    // empty rather than out of date.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, so that lit surfaces do not shadow
    // themselves.
    glPolygonOffset(1.5f, 3.f);
    // Only faces towards the light can be the nearest surface of a closed mesh, so the others
    // need not be drawn (the depth map comes out the same at half the triangles).
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    DrawBatches(Pass::Shadow, lightVP, lightVP, cam);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(fbo));
  }

  // Also undoes the viewport set for the shadow map.
  glViewport(0, 0, w, h);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // glClear obeys the depth mask, so depth writes must be on before the clears below.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  if (first || cam.clearFlags != Camera::ClearFlags::DepthOnly) {
    const Color& bg = cam.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // Keeps the earlier cameras' picture and draws this one over it, free of their depth.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  DrawBatches(Pass::Opaque, vp, lightVP, cam);
  // The sky goes behind everything opaque, so only the pixels left uncovered pay for it.
  if (cam.clearFlags == Camera::ClearFlags::Sky) {
    // The sky grid winds counter-clockwise, while front faces are clockwise here, so culling would
    // remove it.
    glDisable(GL_CULL_FACE);
    DrawSky(cam, vp, static_cast<float>(w) / static_cast<float>(std::max(1, h)));
    glEnable(GL_CULL_FACE);
  }
  // Comes after the sky so that transparent surfaces blend over it.
  DrawBatches(Pass::Transparent, vp, lightVP, cam);
  glDisable(GL_CULL_FACE);
  DrawLinesAndParticles(cam, vp);
  // Puts back OpenGL's default winding for whatever draws next.
  glFrontFace(GL_CCW);
  // With a check every 300 calls, an unused upload is freed between 601 and 900 calls after its
  // last use.
  if (frame_ % 300 == 0) PurgeMeshes();
}

}  // namespace engine
