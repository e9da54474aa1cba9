#pragma once
// A particle rope: particles with inverse masses joined by XPBD distance constraints ("elements").
// The constraints are grouped in batches that share no particle, solved batch after batch in a
// fixed order by RopeSolver. Each constraint keeps its Lagrange multiplier of the current substep,
// so its force is lambda / h^2 (h = substep length); the force is negative while the element is
// stretched, and the tension is minus the force. The particles are kept relative to the rope's own
// origin, which follows the rope, so a rope far from the world's origin keeps its precision.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/rope/RopeAnchor.h"
#include "engine/rope/RopeVec3.h"

namespace engine {

enum class RopeAttachmentMode {
  Static,   // the particle follows the target; the rope never pushes back
  Dynamic,  // two-way: the particle moves with the target's body and the rope's pull goes back to it
};

struct RopeAttachment {
  int particle = 0;
  RopeAnchor* target = nullptr;  // not owned; null = attachment inactive
  RopeVec3 localOffset;          // point in the target's local frame
  RopeAttachmentMode mode = RopeAttachmentMode::Dynamic;
  // Filled by the solver:
  RopeVec3 lastImpulse;      // impulse given to the target in the last physics step
  RopeVec3 lastTargetPoint;  // target point at the end of the last step (for smooth pins)
  bool hasLastTargetPoint = false;
  RopeVec3 velocityAfterRope;  // body velocity right after the rope's impulse
  bool hasVelocityAfterRope = false;
};

// Constraints of one batch, stored contiguously (structure of arrays) for the kernels.
struct RopeBatch {
  std::vector<int32_t> a, b;        // particle indices
  std::vector<int32_t> constraint;  // index of the rope constraint
  std::vector<float> rest;          // rest lengths
  std::vector<float> lambda;        // Lagrange multipliers of the current substep
  size_t size() const { return a.size(); }
};

class Rope {
 public:
  Rope() = default;
  // A straight rope of `particleCount` (>= 2) particles of `particleMass` each, from a to b,
  // with one element between each pair of neighbours (rest length = the initial spacing).
  static Rope line(RopeVec3 a, RopeVec3 b, int particleCount, float particleMass);

  // Building. A mass of 0 gives a fixed particle. A negative rest length takes the current distance.
  int addParticle(RopeVec3 position, float mass);
  int addConstraint(int a, int b, float restLength = -1.0f);

  // Settings.
  bool active = true;
  bool tearingEnabled = false;     // per-rope tear switch
  float tearResistance = 1000.0f;  // tension (N) above which an element is queued for tearing
  int tearRate = 1;                // most elements torn per substep (0 = none)
  float compliance = 0.0f;         // XPBD compliance of the elements (m/N); 0 = inextensible
  bool tensionOnly = true;         // elements pull but never push (a chain goes slack)
  float damping = 0.0f;            // velocity damping of the particles, per second
  int iterations = 1;              // solver passes per substep
  float particleRadius = 0.05f;    // for rope colliders
  bool tether = true;              // limit the distance between attached particles (see RopeSolver)

  // Called for every active element, batch by batch and in order within a batch, at the end of
  // every substep, with force = lambda / h^2 (negative = stretched). When set it alone decides
  // what to tear: it calls queueTear(). When unset the rope queues every element whose tension
  // exceeds tearResistance.
  std::function<void(Rope& rope, int constraint, float force)> onConstraintForce;
  // Called once for every element that tore.
  std::function<void(Rope& rope, int constraint)> onTorn;

  // Tearing. queueTear records an element for the tear pass at the end of the current substep
  // (ignored while tearing is off or the element is already torn); tear() tears at once.
  void queueTear(int constraint);
  bool tear(int constraint);

  // Particles.
  int particleCount() const { return static_cast<int>(w_.size()); }
  RopeVec3 position(int i) const { return origin_ + local(i); }
  RopeVec3 velocity(int i) const { return {vx_[i], vy_[i], vz_[i]}; }
  float inverseMass(int i) const { return w_[i]; }
  void setPosition(int i, RopeVec3 p);
  void setVelocity(int i, RopeVec3 v);
  void setMass(int i, float mass);
  void teleport(RopeVec3 offset);              // moves the whole rope, keeping its shape and velocities
  RopeVec3 origin() const { return origin_; }  // the particles are stored relative to this point

  // Elements.
  int constraintCount() const { return static_cast<int>(ca_.size()); }
  int constraintParticleA(int c) const { return ca_[c]; }
  int constraintParticleB(int c) const { return cb_[c]; }
  bool constraintActive(int c) const { return cactive_[c] != 0; }
  float restLength(int c) const { return crest_[c]; }
  void setRestLength(int c, float length);
  float constraintLambda(int c) const { return clambda_[c]; }
  float constraintForce(int c) const { return cforce_[c]; }
  float constraintTension(int c) const { return -cforce_[c]; }
  float maxTension() const;
  int activeConstraintCount() const;
  int tornCount() const { return torn_; }
  const std::vector<RopeBatch>& batches() const;
  float restLength() const;     // sum over active elements
  float currentLength() const;  // sum over active elements

  // Attachments.
  int attach(int particle, RopeAnchor* target, RopeVec3 localOffset = {},
             RopeAttachmentMode mode = RopeAttachmentMode::Dynamic);
  void setAttachmentTarget(int attachment, RopeAnchor* target);
  void detach(int attachment);  // the attachment stays listed with no target
  int attachmentCount() const { return static_cast<int>(attachments_.size()); }
  RopeAttachment& attachment(int i) { return attachments_[i]; }
  const RopeAttachment& attachment(int i) const { return attachments_[i]; }
  // Clears every attachment that points at `target` (call before destroying it).
  void forgetAnchor(const RopeAnchor* target);

 private:
  friend class RopeSolver;
  void rebuildBatches() const;
  std::vector<RopeBatch>& solverBatches() {
    if (batchesDirty_) rebuildBatches();
    return batches_;
  }
  bool isSimpleChain() const;  // element k joins particles k and k + 1, for every k
  RopeVec3 local(int i) const { return {x_[i], y_[i], z_[i]}; }
  void setLocal(int i, RopeVec3 p) {
    x_[i] = p.x;
    y_[i] = p.y;
    z_[i] = p.z;
  }
  // Moves the origin to the first particle once the rope has wandered off it (no particle moves).
  void recentre();

  RopeVec3 origin_;
  std::vector<float> x_, y_, z_, px_, py_, pz_, vx_, vy_, vz_, w_, massW_;  // positions relative to origin_
  std::vector<int32_t> ca_, cb_;
  std::vector<float> crest_, clambda_, cforce_;
  std::vector<uint8_t> cactive_;
  std::vector<int> tearQueue_;
  std::vector<RopeAttachment> attachments_;
  mutable std::vector<RopeBatch> batches_;
  mutable bool batchesDirty_ = true;
  int torn_ = 0;
};

}  // namespace engine
