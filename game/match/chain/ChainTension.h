#pragma once
#include <functional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/rope/Rope.h"

// The match's extension of a rope: measures every element's tension at every substep against the
// tear resistance, keeps the last value, raises the strain events, queues elements for tearing and
// tints the shared link materials from white to red. A rope whose object lies on the no-tear layer
// (13) never tears and is never tinted, but still raises the force events.
class ChainTension {
 public:
  static constexpr int kNoTearLayer = 13;

  // A shared link material (the chain renderer's link model); every link using it changes at once.
  struct LinkMaterial {
    engine::Color color = engine::Color::white();
  };

  // Hooks the rope's per-substep force report. The rope must outlive this object or be unhooked.
  void Attach(engine::Rope* rope);
  void Detach();
  engine::Rope* rope() const { return rope_; }

  // The rope's own switch and threshold.
  bool tearingEnabled() const { return rope_ && rope_->tearingEnabled; }
  void SetTearingEnabled(bool on) {
    if (rope_) rope_->tearingEnabled = on;
  }
  float tearResistance() const { return rope_ ? rope_->tearResistance : 0.f; }
  void SetTearResistance(float r) {
    if (rope_) rope_->tearResistance = r;
  }

  bool onNoTearLayer = false;
  // Low-pass of the reading: each element's tension follows its measured value with this time
  // constant (s) before it is compared with the resistance; 0 reads the raw per-substep force.
  // A single substep's multiplier swings with the solver's order and the bodies' contacts, while
  // a chain tears under a pull that lasts, so the comparison uses the followed value.
  float smoothing = 0.f;
  std::function<float()> substepLength;  // the solver's substep length (s); 1/350 s when unset
  float currentForceOnChain = 0.f;
  float peakForceOnChain = 0.f;  // the highest reading since the rope was attached (balance reports)
  // Scene events; the handlers act on a change only, since they come once per element per substep.
  std::vector<std::function<void()>> tearEvent, forceEventMax, forceEventMin, chestEventMax, chestEventMin;

  // Link materials: model 0, and the second model when the chain alternates two.
  LinkMaterial* chainObjMR = nullptr;
  LinkMaterial* additionObjMR = nullptr;
  int linkModelCount = 1;
  engine::Color defAdditionColor = engine::Color::white();

  // Rope start: white first link, remember the second link's colour.
  void DefineComponents();
  // After the link models were swapped (keeps the colours).
  void SetComponentsOnUpgrade(LinkMaterial* first, LinkMaterial* second, int modelCount);
  // Focus loss and quit: the second link's material gets its stored colour back.
  void SetLastAdditionPartColorToDef();

  // The per-element measurement (also called by the rope hook).
  void OnElementForce(int constraint, float force);

 private:
  static void Raise(const std::vector<std::function<void()>>& e) {
    for (auto& f : e)
      if (f) f();
  }
  void Tint(float force);
  float Follow(int constraint, float tension);
  engine::Rope* rope_ = nullptr;
  std::vector<float> followed_;
};
