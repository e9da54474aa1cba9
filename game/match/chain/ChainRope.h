#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/InstancedRenderer.h"
#include "engine/render/Material.h"
#include "engine/rope/ChainRenderer.h"
#include "engine/rope/Rope.h"
#include "game/match/chain/ChainTension.h"

class ChainAttachment;

// A chain of the match: a particle rope in the scene's rope solver, its two attachments (on the
// same object), the tension measurement with its strain and tear events, the link tint and the
// chain renderer. The rope is laid out straight and taut between its two attachment targets the
// first time both exist (and again by `Relayout`).
class ChainRope : public engine::Component {
 public:
  // Set-up.
  int particleCount = 9;
  float particleMass = 2.f;
  float compliance = 5e-6f;
  float damping = 1.f;
  int iterations = 1;  // solver passes per substep (the chain is solved exactly in one)
  // Time constant (s) of the tension reading: each element's tension is followed through a
  // low-pass over the substeps before it is compared with the resistance (0 = raw reading).
  float tensionSmoothing = 0.f;
  int tearRate = 1;
  bool initialTearing = true;
  float initialResistance = 10000.f;

  // The rope's own switch and threshold.
  bool tearingEnabled() const { return rope_.tearingEnabled; }
  void SetTearingEnabled(bool on) { rope_.tearingEnabled = on; }
  float tearResistance() const { return rope_.tearResistance; }
  void SetTearResistance(float r) { rope_.tearResistance = r; }
  float currentForceOnChain() const { return tension_.currentForceOnChain; }
  float peakForceOnChain() const { return tension_.peakForceOnChain; }

  // Scene events (handlers act on a change only: they come once per element per substep).
  std::vector<std::function<void()>>& tearEvent() { return tension_.tearEvent; }
  std::vector<std::function<void()>>& forceEventMax() { return tension_.forceEventMax; }
  std::vector<std::function<void()>>& forceEventMin() { return tension_.forceEventMin; }
  std::vector<std::function<void()>>& chestEventMax() { return tension_.chestEventMax; }
  std::vector<std::function<void()>>& chestEventMin() { return tension_.chestEventMin; }

  // The chain renderer and its link models' shared materials.
  engine::ChainRenderer chainObjRenderer;
  static ChainTension::LinkMaterial& LinkMaterial(int model);
  engine::Color defAdditionColor() const { return tension_.defAdditionColor; }
  void SetDefAdditionColor(engine::Color c) { tension_.defAdditionColor = c; }
  // Rope start: the first link model white, the second one's colour remembered.
  void DefineComponents();
  // After the link models were swapped: look them up again, colours untouched.
  void SetComponentsOnUpgrade();
  void SetLastAdditionPartColorToDef();

  // Drawing: the chain renderer's links go to one instanced renderer per link model (child
  // objects of the rope), drawn with the model's shared render material, whose colour follows
  // the link material the tension tints.
  static constexpr float kLinkOverlap = 1.4f;  // a link is this many link spacings long
  static constexpr size_t kMaxLinks = 400;
  static std::shared_ptr<engine::Material> LinkRenderMaterial(int model);
  // The renderer of a link model on this chain (null before the chain was first drawn with it).
  engine::InstancedRenderer* LinkRendererFor(int model) const;
  size_t drawnLinkCount() const { return drawnLinks_; }
  void LateUpdate() override;

  engine::Rope& rope() { return rope_; }
  ChainTension& tension() { return tension_; }
  bool isLaidOut() const { return laidOut_; }
  // Straight and taut between the two targets (false while one is missing).
  bool Relayout();
  // The attachments changed targets.
  void RefreshAttachments();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationQuit() override;

 private:
  friend class ChainAttachment;
  engine::Rope rope_;
  ChainTension tension_;
  bool laidOut_ = false;
  bool inSolver_ = false;
  // Drawing.
  void DrawLinks();
  std::vector<std::pair<int, engine::Ref<engine::InstancedRenderer>>> linkViews_;
  std::vector<engine::ChainLink> links_;
  // The particles as the physics step about to run found them: the links are drawn between these
  // and the latest step's, by how far the frame has come past that step (no judder against the
  // cars, which are drawn the same way).
  std::vector<engine::RopeVec3> stepStart_;
  int64_t stepStartCount_ = -1;
  std::vector<engine::RopeVec3> drawnPositions_;
  size_t drawnLinks_ = 0;
};
