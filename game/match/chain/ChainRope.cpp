/*
 * Owns a particle rope and carries it from set-up to drawing. Awake prepares tension and link
 * materials, OnEnable registers the rope with the solver, and RefreshAttachments lays it out once
 * both targets exist, then fastens its ends. FixedUpdate records the particle positions before a
 * step; LateUpdate blends them with the current ones, builds links and hands each to the instanced
 * renderer of its model. ChainTension changes colours in the shared link materials, and drawing
 * copies those into the render materials each frame.
 */
#include "game/match/chain/ChainRope.h"

#include <map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Primitives.h"
#include "engine/time/Time.h"
#include "game/match/chain/ChainAttachment.h"
#include "game/match/MatchLayers.h"
#include "engine/physics/Physics.h"
#include "engine/rope/RopeSolver.h"

using namespace engine;

ChainTension::LinkMaterial& ChainRope::LinkMaterial(int model) {
  // One entry per model for all chains. A std::map does not move its elements, so the pointers
  // ChainTension keeps stay valid as models are added.
  static std::map<int, ChainTension::LinkMaterial> materials;
  return materials[model];
}

void ChainRope::Awake() {
  rope_.tearingEnabled = initialTearing;
  rope_.tearResistance = initialResistance;
  tension_.onNoTearLayer = gameObject()->layer() == MatchLayers::NoTear;
  tension_.Attach(&rope_);
  if (chainObjRenderer.linkModels.empty()) chainObjRenderer.linkModels = {0};
  SetComponentsOnUpgrade();
}

void ChainRope::Start() {
  DefineComponents();
  RefreshAttachments();
}

void ChainRope::OnEnable() {
  // Read again because the layer may have changed since Awake.
  tension_.onNoTearLayer = gameObject()->layer() == MatchLayers::NoTear;
  if (!inSolver_) {
    Physics::Ropes().addRope(&rope_);
    inSolver_ = true;
  }
  rope_.active = true;
  RefreshAttachments();
}

void ChainRope::OnDisable() {
  rope_.active = false;
  if (inSolver_ && Physics::HasWorld()) {
    Physics::Ropes().removeRope(&rope_);
    inSolver_ = false;
  }
}

void ChainRope::OnDestroy() {
  if (inSolver_ && Physics::HasWorld()) Physics::Ropes().removeRope(&rope_);
  inSolver_ = false;
  tension_.Detach();
}

bool ChainRope::Relayout() {
  ChainAttachment* first = nullptr;
  ChainAttachment* last = nullptr;
  // If several attachments share an end, the last one found wins.
  for (ChainAttachment* a : gameObject()->GetComponents<ChainAttachment>()) (a->atEnd ? last : first) = a;
  Vector3 pa, pb;
  if (!first || !last || !first->TargetPoint(pa) || !last->TargetPoint(pb)) return false;
  // The first layout takes the initial values; later ones carry over what was set at run time, so
  // a resistance raised to 15000 survives a rebuild.
  const bool tearing = laidOut_ ? rope_.tearingEnabled : initialTearing;
  const float resistance = laidOut_ ? rope_.tearResistance : initialResistance;
  // Assigning into rope_ keeps the address that was registered with the solver, but replaces the
  // settings and the force hook, hence the assignments and the Attach below. A particleCount of 1
  // becomes 2, one for each end.
  rope_ = Rope::line({pa.x, pa.y, pa.z}, {pb.x, pb.y, pb.z}, particleCount < 2 ? 2 : particleCount, particleMass);
  rope_.tearingEnabled = tearing;
  rope_.tearResistance = resistance;
  rope_.compliance = compliance;
  rope_.damping = damping;
  rope_.iterations = iterations < 1 ? 1 : iterations;
  rope_.tearRate = tearRate;
  rope_.tether = false;  // the tether ignores compliance: its force spikes on heavy ends
  rope_.active = gameObject()->activeInHierarchy();
  tension_.Attach(&rope_);
  tension_.smoothing = tensionSmoothing;
  tension_.substepLength = [] { return Physics::HasWorld() ? Physics::Ropes().lastSubstepLength() : 0.f; };
  laidOut_ = true;
  // The old indices belonged to the replaced rope; -1 makes the next Apply attach anew. Relayout
  // does not call Apply, so RefreshAttachments must follow.
  if (first) first->attachment_ = -1;
  if (last) last->attachment_ = -1;
  return true;
}

void ChainRope::RefreshAttachments() {
  // While a target is missing nothing is applied; Start, OnEnable and SetTarget all come through
  // here, so the layout happens at the first call that finds both targets.
  if (!laidOut_ && !Relayout()) return;
  for (ChainAttachment* a : gameObject()->GetComponents<ChainAttachment>()) a->Apply();
}

void ChainRope::DefineComponents() {
  SetComponentsOnUpgrade();
  tension_.DefineComponents();
}

void ChainRope::SetComponentsOnUpgrade() {
  const auto& models = chainObjRenderer.linkModels;
  ChainTension::LinkMaterial* first = models.empty() ? nullptr : &LinkMaterial(models[0]);
  // A second material is looked up only with exactly two models; with one or three it is null and
  // the second tint is skipped.
  ChainTension::LinkMaterial* second = models.size() == 2 ? &LinkMaterial(models[1]) : nullptr;
  tension_.SetComponentsOnUpgrade(first, second, static_cast<int>(models.size()));
}

void ChainRope::SetLastAdditionPartColorToDef() { tension_.SetLastAdditionPartColorToDef(); }

void ChainRope::OnApplicationFocus(bool focus) {
  if (!focus) SetLastAdditionPartColorToDef();
}

void ChainRope::OnApplicationQuit() { SetLastAdditionPartColorToDef(); }

// ---- drawing ----

namespace {
// The look of a link model: a light base tint (so the tension's red still reads through it) and
// the link's thickness. Models 0-13 are the chain types, 100 and up the second links.
struct LinkLook {
  Color tint;
  int mesh;  // 0 thin, 1 regular, 2 heavy
};

LinkLook LookOf(int model) {
  static const Color chainTints[14] = {
      {0.80f, 0.82f, 0.86f}, {0.72f, 0.74f, 0.78f}, {0.86f, 0.88f, 0.92f}, {0.95f, 0.72f, 0.45f}, {0.92f, 0.62f, 0.42f},
      {0.78f, 0.84f, 0.95f}, {0.90f, 0.90f, 0.90f}, {0.98f, 0.82f, 0.40f}, {0.75f, 0.78f, 0.82f}, {0.85f, 0.70f, 0.95f},
      {0.95f, 0.85f, 0.55f}, {0.80f, 0.95f, 0.85f}, {0.98f, 0.78f, 0.30f}, {1.00f, 0.86f, 0.35f}};
  static const Color secondTints[8] = {{1.00f, 0.80f, 0.25f}, {0.95f, 0.55f, 0.20f}, {0.75f, 0.90f, 1.00f},
                                       {1.00f, 0.60f, 0.70f}, {0.80f, 1.00f, 0.60f}, {0.90f, 0.70f, 1.00f},
                                       {1.00f, 0.90f, 0.50f}, {1.00f, 0.95f, 0.80f}};
  // Second links repeat every eight: model 109 gets tint 1.
  if (model >= 100) return {secondTints[(model - 100) % 8], 2};
  // Negative models use tint 0 and the others wrap at 14, so 15 gets tint 1 and the thin mesh.
  const int m = model < 0 ? 0 : model % 14;
  return {chainTints[m], m < 3 ? 0 : (m < 9 ? 1 : 2)};
}

std::shared_ptr<Mesh> LinkMesh(int kind) {
  static std::shared_ptr<Mesh> meshes[3];
  auto& m = meshes[kind];
  if (!m) m = Primitives::ChainLink(1.f, 0.55f, kind == 0 ? 0.15f : (kind == 1 ? 0.18f : 0.21f), 10, 5);
  return m;
}
}  // namespace

std::shared_ptr<Material> ChainRope::LinkRenderMaterial(int model) {
  static std::map<int, std::shared_ptr<Material>> materials;
  auto& m = materials[model];
  if (!m) {
    m = Material::Create(LinkMaterial(model).color, "chainLink" + std::to_string(model));
    m->smoothness = 0.8f;
  }
  return m;
}

InstancedRenderer* ChainRope::LinkRendererFor(int model) const {
  for (const auto& [id, r] : linkViews_)
    if (id == model) return r.get();
  return nullptr;
}

void ChainRope::LateUpdate() { DrawLinks(); }

void ChainRope::FixedUpdate() {
  stepStart_.resize(static_cast<size_t>(rope_.particleCount()));
  for (int i = 0; i < rope_.particleCount(); ++i) stepStart_[static_cast<size_t>(i)] = rope_.position(i);
  // DrawLinks compares this with the current count to tell whether the recording belongs to the
  // latest step.
  stepStartCount_ = Time::fixedStepCount;
}

void ChainRope::DrawLinks() {
  links_.clear();
  if (laidOut_) {
    // Between the last two step poses, when the last step is the one recorded (a rope rebuilt or
    // moved outside the step is drawn where it is).
    const bool between =
        stepStartCount_ == Time::fixedStepCount && stepStart_.size() == static_cast<size_t>(rope_.particleCount());
    if (between) {
      drawnPositions_.resize(stepStart_.size());
      const float a = Time::fixedStepAlpha;
      for (size_t i = 0; i < stepStart_.size(); ++i) {
        // With x going from 2 to 3 and an alpha of 0.25 the particle is drawn at 2.25.
        const RopeVec3 p0 = stepStart_[i], p1 = rope_.position(static_cast<int>(i));
        drawnPositions_[i] = {p0.x + (p1.x - p0.x) * a, p0.y + (p1.y - p0.y) * a, p0.z + (p1.z - p0.z) * a};
      }
    }
    chainObjRenderer.build(rope_, links_, between ? &drawnPositions_ : nullptr);
  }
  if (links_.size() > kMaxLinks) links_.resize(kMaxLinks);
  drawnLinks_ = links_.size();
  // Every model in use gets its renderer; the shared material takes the link material's colour.
  for (auto& [id, r] : linkViews_)
    if (r) r->Resize(0);
  for (int model : chainObjRenderer.linkModels) {
    // Also skips a model listed twice. Renderers of models no longer listed stay, with no
    // instances, and are reused if the model returns.
    if (LinkRendererFor(model)) continue;
    GameObject* g = GameObject::Create("links[" + std::to_string(model) + "]", transform());
    g->SetLayer(gameObject()->layer());
    auto* ir = g->AddComponent<InstancedRenderer>();
    // Link positions come from particles laid out in world space, so the chain's own transform
    // must not move them again.
    ir->worldSpace = true;
    ir->mesh = LinkMesh(LookOf(model).mesh);
    ir->material = LinkRenderMaterial(model);
    linkViews_.emplace_back(model, ir);
  }
  for (auto& [id, r] : linkViews_)
    if (r) r->material->color = LinkMaterial(id).color;
  // A linkLength of 0.5 gives 0.7, so neighbouring links reach into each other.
  const float k = chainObjRenderer.linkLength * kLinkOverlap;
  for (const ChainLink& link : links_) {
    InstancedRenderer* r = LinkRendererFor(link.model);
    if (!r) continue;
    const Vector3 s{link.scale.x * k, link.scale.y * k, link.scale.z * k};
    r->Add({link.position.x, link.position.y, link.position.z},
           Quaternion{link.rotation.x, link.rotation.y, link.rotation.z, link.rotation.w}, s, LookOf(link.model).tint);
  }
}
