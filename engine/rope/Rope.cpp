/*
 * Stores a rope as parallel arrays of particles and elements, and keeps the tearing, attachment
 * and batch state that goes with them. World positions are converted to origin-relative ones on
 * the way in. Adding, tearing or resizing an element only marks the batches dirty, and the next
 * request for them rebuilds them. A torn element stays in the arrays with its flag cleared, so
 * element indices remain valid.
 */
#include "engine/rope/Rope.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rope Rope::line(RopeVec3 a, RopeVec3 b, int particleCount, float particleMass) {
  Rope r;
  // At least two particles are needed for the division by particleCount - 1 below.
  if (particleCount < 2) particleCount = 2;
  for (int i = 0; i < particleCount; ++i)
    r.addParticle(RopeVec3::lerp(a, b, static_cast<float>(i) / static_cast<float>(particleCount - 1)), particleMass);
  for (int i = 0; i + 1 < particleCount; ++i) r.addConstraint(i, i + 1);
  return r;
}

int Rope::addParticle(RopeVec3 world, float mass) {
  // The first particle fixes the origin, so it is stored at local zero.
  if (w_.empty()) origin_ = world;
  const RopeVec3 p = world - origin_;
  x_.push_back(p.x);
  y_.push_back(p.y);
  z_.push_back(p.z);
  px_.push_back(p.x);
  py_.push_back(p.y);
  pz_.push_back(p.z);
  vx_.push_back(0);
  vy_.push_back(0);
  vz_.push_back(0);
  // A mass of zero or less becomes inverse mass 0, which makes the kernels' corrections to that
  // particle zero.
  float w = mass > 0.0f ? 1.0f / mass : 0.0f;
  w_.push_back(w);
  massW_.push_back(w);
  return particleCount() - 1;
}

int Rope::addConstraint(int a, int b, float restLength) {
  // A bad index or an element joining a particle to itself adds nothing and returns -1.
  if (a < 0 || b < 0 || a >= particleCount() || b >= particleCount() || a == b) return -1;
  if (restLength < 0.0f) restLength = (local(a) - local(b)).length();
  ca_.push_back(a);
  cb_.push_back(b);
  crest_.push_back(restLength);
  clambda_.push_back(0);
  cforce_.push_back(0);
  cactive_.push_back(1);
  batchesDirty_ = true;
  return constraintCount() - 1;
}

// Both position arrays get the same point, so the move leaves no difference between them. The
// velocity stays as it was, and i must be a valid index.
void Rope::setPosition(int i, RopeVec3 world) {
  const RopeVec3 p = world - origin_;
  x_[i] = p.x;
  y_[i] = p.y;
  z_[i] = p.z;
  px_[i] = p.x;
  py_[i] = p.y;
  pz_[i] = p.z;
}

void Rope::setVelocity(int i, RopeVec3 v) {
  vx_[i] = v.x;
  vy_[i] = v.y;
  vz_[i] = v.z;
}

void Rope::setMass(int i, float mass) {
  float w = mass > 0.0f ? 1.0f / mass : 0.0f;
  w_[i] = w;
  massW_[i] = w;
}

void Rope::teleport(RopeVec3 o) {
  // Local positions are relative to the origin, so this one addition moves every particle.
  origin_ += o;
  // The remembered target data belong to the place before the jump.
  for (auto& a : attachments_) a.hasLastTargetPoint = a.hasVelocityAfterRope = false;
}

void Rope::setRestLength(int c, float length) {
  crest_[c] = std::max(0.0f, length);
  // The batches hold copies of the rest lengths, which are stale from here on.
  batchesDirty_ = true;
}

// Forces are negative under tension, so the sign is flipped; the result is 0 when no active
// element pulls. Torn elements are skipped because tear() leaves their last force in place.
float Rope::maxTension() const {
  float m = 0.0f;
  for (int c = 0; c < constraintCount(); ++c)
    if (cactive_[c]) m = std::max(m, -cforce_[c]);
  return m;
}

int Rope::activeConstraintCount() const {
  return static_cast<int>(std::count(cactive_.begin(), cactive_.end(), uint8_t{1}));
}

float Rope::restLength() const {
  float s = 0.0f;
  for (int c = 0; c < constraintCount(); ++c)
    if (cactive_[c]) s += crest_[c];
  return s;
}

float Rope::currentLength() const {
  float s = 0.0f;
  for (int c = 0; c < constraintCount(); ++c)
    if (cactive_[c]) s += (local(ca_[c]) - local(cb_[c])).length();
  return s;
}

void Rope::queueTear(int c) {
  if (!tearingEnabled || c < 0 || c >= constraintCount() || !cactive_[c]) return;
  // An element queued twice in a substep is kept once.
  if (std::find(tearQueue_.begin(), tearQueue_.end(), c) == tearQueue_.end()) tearQueue_.push_back(c);
}

// The state is updated before the callback runs, so onTorn sees the element as already torn. A
// second call for the same element returns false without calling it again.
bool Rope::tear(int c) {
  if (c < 0 || c >= constraintCount() || !cactive_[c]) return false;
  cactive_[c] = 0;
  clambda_[c] = 0.0f;
  batchesDirty_ = true;
  ++torn_;
  if (onTorn) onTorn(*this, c);
  return true;
}

// The contents behind the returned reference change when a later request rebuilds the batches.
const std::vector<RopeBatch>& Rope::batches() const {
  if (batchesDirty_) rebuildBatches();
  return batches_;
}

// Greedy colouring in element order: an element goes into the first batch that does not touch
// either of its particles yet. A simple chain gives two batches (even and odd elements).
void Rope::rebuildBatches() const {
  batches_.clear();
  std::vector<std::vector<uint8_t>> used;
  for (int c = 0; c < constraintCount(); ++c) {
    if (!cactive_[c]) continue;
    int a = ca_[c], b = cb_[c];
    size_t k = 0;
    // For elements 0-1, 1-2 and 2-3, the second shares particle 1 with batch 0 and opens batch 1;
    // the third fits batch 0 again.
    for (; k < batches_.size(); ++k)
      if (!used[k][a] && !used[k][b]) break;
    if (k == batches_.size()) {
      batches_.emplace_back();
      used.emplace_back(w_.size(), uint8_t{0});
    }
    used[k][a] = used[k][b] = 1;
    RopeBatch& bt = batches_[k];
    bt.a.push_back(a);
    bt.b.push_back(b);
    bt.constraint.push_back(c);
    bt.rest.push_back(crest_[c]);
    bt.lambda.push_back(0.0f);
  }
  batchesDirty_ = false;
}

void Rope::recentre() {
  constexpr float kWander = 4.0f;  // metres; a float keeps about 0.5 micrometres up to here
  // Only the first particle is tested, and reaching the limit on one axis is enough.
  if (w_.empty() || (std::fabs(x_[0]) < kWander && std::fabs(y_[0]) < kWander && std::fabs(z_[0]) < kWander)) return;
  // The new origin as a float, and the shift it really is, so that origin + local stays put.
  const RopeVec3 next = origin_ + local(0);
  const RopeVec3 shift = next - origin_;
  origin_ = next;
  for (int i = 0; i < particleCount(); ++i) {
    x_[i] -= shift.x;
    y_[i] -= shift.y;
    z_[i] -= shift.z;
    px_[i] -= shift.x;
    py_[i] -= shift.y;
    pz_[i] -= shift.z;
  }
}

// Torn elements still count here, and a rope without elements passes.
bool Rope::isSimpleChain() const {
  for (int c = 0; c < constraintCount(); ++c)
    if (ca_[c] != c || cb_[c] != c + 1) return false;
  return true;
}

// The returned index stays valid after detach(), which clears the target but keeps the entry.
int Rope::attach(int particle, RopeAnchor* target, RopeVec3 localOffset, RopeAttachmentMode mode) {
  RopeAttachment a;
  a.particle = particle;
  a.target = target;
  a.localOffset = localOffset;
  a.mode = mode;
  attachments_.push_back(a);
  return attachmentCount() - 1;
}

void Rope::setAttachmentTarget(int i, RopeAnchor* target) {
  if (i < 0 || i >= attachmentCount()) return;
  attachments_[i].target = target;
  // A point remembered from the old target must not be taken for the new one's.
  attachments_[i].hasLastTargetPoint = false;
  attachments_[i].hasVelocityAfterRope = false;
}

void Rope::detach(int i) { setAttachmentTarget(i, nullptr); }

void Rope::forgetAnchor(const RopeAnchor* target) {
  // One anchor may hold several attachments, so the search goes on after a match.
  for (auto& a : attachments_)
    if (a.target == target) {
      a.target = nullptr;
      a.hasLastTargetPoint = false;
      a.hasVelocityAfterRope = false;
    }
}

}  // namespace engine
