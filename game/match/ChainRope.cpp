/*
 * Lays a particle rope between two attachments on its own object, hands it to the rope solver and
 * links it to the tension display. Awake fetches the physics space, which OnEnable needs to add
 * the rope; OnDisable takes it out again. The first refresh that finds both end points builds the
 * rope, and later ones only reapply the attachments.
 */
#include "game/match/ChainRope.h"

#include <map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/match/ChainAttachment.h"
#include "game/match/MatchLayers.h"
#include "game/match/PhysicsSpace.h"

using namespace engine;

// Ropes with the same model number share one entry, made on first use. A std::map keeps its
// references valid as it grows, so pointers to entries can be kept.
ChainTension::LinkMaterial& ChainRope::LinkMaterial(int model) {
  static std::map<int, ChainTension::LinkMaterial> materials;
  return materials[model];
}

void ChainRope::Awake() {
  space_ = PhysicsSpace::Current();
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
  tension_.onNoTearLayer = gameObject()->layer() == MatchLayers::NoTear;
  // The flag pairs each add with one removal, so the rope is neither added nor removed twice.
  if (space_ && !inSolver_) {
    space_->ropes().addRope(&rope_);
    inSolver_ = true;
  }
  rope_.active = true;
  RefreshAttachments();
}

void ChainRope::OnDisable() {
  rope_.active = false;
  if (space_ && inSolver_) {
    space_->ropes().removeRope(&rope_);
    inSolver_ = false;
  }
}

void ChainRope::OnDestroy() {
  // The solver was given the address of a member, so the rope has to leave it before this object's
  // memory goes.
  if (space_ && inSolver_) space_->ropes().removeRope(&rope_);
  inSolver_ = false;
  tension_.Detach();
}

bool ChainRope::Relayout() {
  ChainAttachment* first = nullptr;
  ChainAttachment* last = nullptr;
  for (ChainAttachment* a : gameObject()->GetComponents<ChainAttachment>()) (a->atEnd ? last : first) = a;
  Vector3 pa, pb;
  if (!first || !last || !first->TargetPoint(pa) || !last->TargetPoint(pb)) return false;
  // The rope is replaced below, so tearing settings changed at run time are saved first; the
  // initial values count only for the first layout.
  const bool tearing = laidOut_ ? rope_.tearingEnabled : initialTearing;
  const float resistance = laidOut_ ? rope_.tearResistance : initialResistance;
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
  // The weak pointer lets the space be destroyed while this callback exists; the length is then 0.
  tension_.substepLength = [space = std::weak_ptr<PhysicsSpace>(space_)] {
    auto s = space.lock();
    return s ? s->ropes().lastSubstepLength() : 0.f;
  };
  laidOut_ = true;
  // These values belonged to the rope just replaced, so they are reset.
  if (first) first->attachment_ = -1;
  if (last) last->attachment_ = -1;
  return true;
}

void ChainRope::RefreshAttachments() {
  // Until a layout succeeds each call tries again, so Start can finish what OnEnable could not.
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
  // A second material is passed only for exactly two models.
  ChainTension::LinkMaterial* second = models.size() == 2 ? &LinkMaterial(models[1]) : nullptr;
  tension_.SetComponentsOnUpgrade(first, second, static_cast<int>(models.size()));
}

void ChainRope::SetLastAdditionPartColorToDef() { tension_.SetLastAdditionPartColorToDef(); }

void ChainRope::OnApplicationFocus(bool focus) {
  if (!focus) SetLastAdditionPartColorToDef();
}

void ChainRope::OnApplicationQuit() { SetLastAdditionPartColorToDef(); }
