#include "engine/rope/RopeSolver.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/rope/RopeChainKernels.h"
#include "engine/rope/RopeKernels.h"

namespace engine {

namespace {
constexpr float kMaxReplayedAcceleration = 200.0f;  // m/s^2; beyond this it was a collision or a jump
constexpr size_t kGroupSize = 16;                   // ropes stepped side by side
}  // namespace

// One rope's working state through one physics step, kept per thread so a step allocates nothing.
struct RopeSolver::RopeStep {
  Rope* rope = nullptr;
  RopeVec3 origin;                 // the rope's origin during this step
  std::vector<uint8_t> special;    // 1 = pinned, 2 = stand-in of a body
  std::vector<uint32_t> freeMask;  // ~0u for the particles the plain integration moves
  std::vector<Pin> pins;
  std::vector<Proxy> proxies;
  std::vector<Tether> tethers;
  RopeVec3 dampRef;
  float damp = 1.0f;
  // Which of the first two batches have the plain chain layout, found once per batch build.
  struct ChainBatch {
    bool chain = false;
    int32_t first = 0;
    size_t count = 0;
  };
  ChainBatch layout[2];
  size_t layoutBatches = 0;
  bool layoutKnown = false;
  // The direct solve of a plain chain (see RopeChainKernels.h), one entry per element; the
  // direction and change arrays are padded with a zero on both ends.
  bool direct = false;
  std::vector<uint32_t> enabled, take;
  std::vector<float> lambda, rhs, diag, off, cp, dp, nx, ny, nz, delta;
  ropekernels::ChainArgs chain{};
  // Everything but the zeros at the padded ends is written before it is read, so the arrays
  // are only cleared when the chain changed length.
  void sizeChain(size_t m) {
    if (lambda.size() == m) return;
    for (auto* v : {&lambda, &rhs, &diag, &off, &cp, &dp}) v->assign(m, 0.0f);
    for (auto* v : {&nx, &ny, &nz, &delta}) v->assign(m + 2, 0.0f);
    take.assign(m, 0u);
    enabled.resize(m);
  }
};

namespace {
// The step states of the ropes of one group, per thread; a step started from inside another (by
// a hook) gets its own.
struct StepPool {
  std::vector<std::unique_ptr<RopeSolver::RopeStep>> steps;
  bool inUse = false;
};
thread_local StepPool tPool;

class PoolLease {
 public:
  PoolLease() {
    if (tPool.inUse) {
      own_ = std::make_unique<StepPool>();
      pool_ = own_.get();
    }
    pool_->inUse = true;
  }
  ~PoolLease() { pool_->inUse = false; }
  PoolLease(const PoolLease&) = delete;
  PoolLease& operator=(const PoolLease&) = delete;
  RopeSolver::RopeStep& at(size_t i) {
    while (pool_->steps.size() <= i) pool_->steps.push_back(std::make_unique<RopeSolver::RopeStep>());
    return *pool_->steps[i];
  }

 private:
  StepPool* pool_ = &tPool;
  std::unique_ptr<StepPool> own_;
};

bool sharesTarget(const Rope& a, const Rope& b) {
  for (int i = 0; i < a.attachmentCount(); ++i) {
    const RopeAnchor* t = a.attachment(i).target;
    if (!t) continue;
    for (int k = 0; k < b.attachmentCount(); ++k)
      if (b.attachment(k).target == t) return true;
  }
  return false;
}
}  // namespace

void RopeSolver::addRope(Rope* rope) {
  if (rope && std::find(ropes_.begin(), ropes_.end(), rope) == ropes_.end()) ropes_.push_back(rope);
}

void RopeSolver::removeRope(Rope* rope) { ropes_.erase(std::remove(ropes_.begin(), ropes_.end(), rope), ropes_.end()); }

void RopeSolver::addCollider(RopeCollider* c) {
  if (c && std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}

void RopeSolver::removeCollider(RopeCollider* c) {
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
}

void RopeSolver::forgetAnchor(const RopeAnchor* anchor) {
  for (Rope* r : ropes_) r->forgetAnchor(anchor);
  for (RopeCollider* c : colliders_)
    if (c->follow == anchor) {
      c->follow = nullptr;
      c->enabled = false;
    }
}

// Ropes that share no anchor do not see each other during a step, so consecutive ones are
// stepped side by side, substep by substep, and their chains solved together; a rope fastened to
// a body of the group before it waits for that group, so it finds the body as after a plain
// rope-by-rope step.
void RopeSolver::step(float dt) {
  if (!enabled || !(dt > 0.0f)) return;
  const int n = std::max(1, substeps);
  lastH_ = dt / static_cast<float>(n);
  PoolLease pool;
  RopeStep* group[kGroupSize];
  size_t size = 0;
  for (Rope* r : ropes_) {
    if (!r->active) continue;
    bool full = size == kGroupSize;
    for (size_t k = 0; k < size && !full; ++k) full = sharesTarget(*group[k]->rope, *r);
    if (full) {
      stepGroup(group, size, dt, n);
      size = 0;
    }
    RopeStep& st = pool.at(size);
    st.rope = r;
    group[size++] = &st;
  }
  if (size > 0) stepGroup(group, size, dt, n);
}

void RopeSolver::stepGroup(RopeStep* const* group, size_t count, float dt, int n) {
  const float h = dt / static_cast<float>(n);
  int passes = 0;
  for (size_t k = 0; k < count; ++k) {
    beginStep(*group[k], dt, h);
    if (group[k]->direct) passes = std::max(passes, std::max(1, group[k]->rope->iterations));
  }
  for (int s = 0; s < n; ++s) {
    for (size_t k = 0; k < count; ++k) {
      RopeStep& st = *group[k];
      integrate(st, s, n, h);
      if (st.direct) {
        st.chain.alphaTilde = st.rope->compliance / (h * h);
        std::fill(st.lambda.begin(), st.lambda.end(), 0.0f);
      } else {
        solveConstraints(st, h);
      }
    }
    for (int it = 0; it < passes; ++it) solveChains(group, count, it, h);
    for (size_t k = 0; k < count; ++k) finishSubstep(*group[k], s, n, h);
  }
  for (size_t k = 0; k < count; ++k) endStep(*group[k]);
}

void RopeSolver::beginStep(RopeStep& st, float dt, float h) {
  Rope& r = *st.rope;
  const int np = r.particleCount();
  st.pins.clear();
  st.proxies.clear();
  st.layoutKnown = false;
  std::vector<uint8_t>& special = st.special;  // 1 = pinned, 2 = proxy
  special.assign(static_cast<size_t>(np), 0);
  // Everything below works relative to the rope's origin; only the anchors speak world positions.
  r.recentre();
  const RopeVec3 origin = st.origin = r.origin_;
  st.direct = r.isSimpleChain() && r.constraintCount() > 0;
  if (st.direct) {
    st.sizeChain(static_cast<size_t>(r.constraintCount()));
    refreshEnabled(st);
    st.chain = {r.x_.data(),
                r.y_.data(),
                r.z_.data(),
                r.w_.data(),
                r.crest_.data(),
                st.enabled.data(),
                st.lambda.data(),
                st.nx.data(),
                st.ny.data(),
                st.nz.data(),
                st.rhs.data(),
                st.diag.data(),
                st.off.data(),
                st.take.data(),
                st.delta.data(),
                st.cp.data(),
                st.dp.data(),
                static_cast<size_t>(r.constraintCount()),
                0.0f,
                r.tensionOnly};
  }

  // Attachments: pins follow their target from its last point to the current one; two-way
  // attachments to a movable body make the particle a stand-in for the body.
  for (int ai = 0; ai < r.attachmentCount(); ++ai) {
    RopeAttachment& at = r.attachment(ai);
    if (!at.target || at.particle < 0 || at.particle >= np || special[at.particle]) continue;
    const RopeVec3 p = at.target->anchorPoint(at.localOffset);
    const float bodyW = at.target->anchorInverseMass();
    at.lastImpulse = {};
    if (at.mode == RopeAttachmentMode::Dynamic && bodyW > 0.0f) {
      // The body's own acceleration over the last physics step (motor, gravity, contacts),
      // expected again in the coming step: the stand-in gains it over the substeps, so the
      // rope's impulse already holds back what the body's next step will add, and a steady
      // pull shows as a steady force in every substep.
      const RopeVec3 v = at.target->anchorVelocity(p);
      RopeVec3 accel;
      if (at.hasVelocityAfterRope) {
        accel = (v - at.velocityAfterRope) / dt;
        const float a = accel.length();
        if (a > kMaxReplayedAcceleration) accel *= kMaxReplayedAcceleration / a;
      }
      r.setPosition(at.particle, p);
      r.setVelocity(at.particle, v);
      r.w_[at.particle] = bodyW;
      special[at.particle] = 2;
      st.proxies.push_back({at.particle, ai, p - origin, {}, accel});
    } else {
      RopeVec3 to = p;
      RopeVec3 from = at.hasLastTargetPoint ? at.lastTargetPoint : p;
      if (at.mode == RopeAttachmentMode::Dynamic) {
        // A kinematic body: it will travel with its velocity during the coming step.
        from = p;
        to = p + at.target->anchorVelocity(p) * dt;
      }
      r.w_[at.particle] = 0.0f;
      special[at.particle] = 1;
      st.pins.push_back({at.particle, from - origin, to - origin});
    }
    at.lastTargetPoint = p;
    at.hasLastTargetPoint = true;
  }

  // A body drifts past the tether during its own step (the rope cannot move it). The gap is
  // closed on the stand-in particles without counting it as rope force: turning it into
  // velocity would make heavy bodies bounce off the rope and show as a force spike. The gap
  // stays bounded (millimetres) because the rope already holds back the body's next step.
  buildTethers(st);
  for (const Tether& t : st.tethers) {
    const RopeVec3 d = r.local(t.a) - r.local(t.b);
    const float len = d.length();
    const float wsum = r.w_[t.a] + r.w_[t.b];
    if (len <= t.rest || len < 1e-6f || wsum <= 0.0f) continue;
    const float gap = len - t.rest;
    const RopeVec3 nrm = d / len;
    r.setPosition(t.a, origin + r.local(t.a) - nrm * (r.w_[t.a] * gap / wsum));
    r.setPosition(t.b, origin + r.local(t.b) + nrm * (r.w_[t.b] * gap / wsum));
  }

  st.damp = r.damping > 0.0f ? std::exp(-r.damping * h) : 1.0f;
  st.dampRef = r.damping > 0.0f ? dampingReference(st, dt) : RopeVec3{};
  if (backend == RopeBackend::Simd) {
    st.freeMask.resize(static_cast<size_t>(np));
    for (int i = 0; i < np; ++i) st.freeMask[i] = special[i] ? 0u : ~0u;
  }
}

void RopeSolver::integrate(RopeStep& st, int s, int n, float h) {
  Rope& r = *st.rope;
  const int np = r.particleCount();
  const std::vector<uint8_t>& special = st.special;
  const float damp = st.damp;
  const RopeVec3 ref = st.dampRef;
  if (backend == RopeBackend::Simd) {
    ropekernels::integrate({r.x_.data(),
                            r.y_.data(),
                            r.z_.data(),
                            r.px_.data(),
                            r.py_.data(),
                            r.pz_.data(),
                            r.vx_.data(),
                            r.vy_.data(),
                            r.vz_.data(),
                            r.w_.data(),
                            st.freeMask.data(),
                            static_cast<size_t>(np),
                            gravity.x * h,
                            gravity.y * h,
                            gravity.z * h,
                            damp,
                            h,
                            ref.x,
                            ref.y,
                            ref.z});
    for (const Proxy& p : st.proxies) {
      const int i = p.particle;
      if (r.w_[i] <= 0.0f) continue;
      r.vx_[i] += p.accel.x * h;
      r.vy_[i] += p.accel.y * h;
      r.vz_[i] += p.accel.z * h;
      r.x_[i] += r.vx_[i] * h;
      r.y_[i] += r.vy_[i] * h;
      r.z_[i] += r.vz_[i] * h;
    }
  } else
    for (int i = 0; i < np; ++i) {
      r.px_[i] = r.x_[i];
      r.py_[i] = r.y_[i];
      r.pz_[i] = r.z_[i];
      if (special[i] == 1 || r.w_[i] <= 0.0f) continue;
      if (special[i] == 2) {
        for (const Proxy& p : st.proxies)
          if (p.particle == i) {
            r.vx_[i] += p.accel.x * h;
            r.vy_[i] += p.accel.y * h;
            r.vz_[i] += p.accel.z * h;
          }
      } else {
        r.vx_[i] = ((r.vx_[i] - ref.x) * damp + ref.x) + gravity.x * h;
        r.vy_[i] = ((r.vy_[i] - ref.y) * damp + ref.y) + gravity.y * h;
        r.vz_[i] = ((r.vz_[i] - ref.z) * damp + ref.z) + gravity.z * h;
      }
      r.x_[i] += r.vx_[i] * h;
      r.y_[i] += r.vy_[i] * h;
      r.z_[i] += r.vz_[i] * h;
    }
  const float t0 = static_cast<float>(s) / static_cast<float>(n);
  const float t1 = static_cast<float>(s + 1) / static_cast<float>(n);
  for (const Pin& p : st.pins) {
    const RopeVec3 a = RopeVec3::lerp(p.from, p.to, t0), b = RopeVec3::lerp(p.from, p.to, t1);
    r.px_[p.particle] = a.x;
    r.py_[p.particle] = a.y;
    r.pz_[p.particle] = a.z;
    r.x_[p.particle] = b.x;
    r.y_[p.particle] = b.y;
    r.z_[p.particle] = b.z;
  }
  for (Proxy& p : st.proxies) p.predicted = r.local(p.particle);
}

void RopeSolver::finishSubstep(RopeStep& st, int s, int n, float h) {
  Rope& r = *st.rope;
  const int np = r.particleCount();
  collide(st);
  // The direct solve hands its impulses over itself (a body's own displacement is often below
  // the precision of its position).
  if (!st.direct)
    for (Proxy& p : st.proxies) {
      const float w = r.w_[p.particle];
      p.impulse += (r.local(p.particle) - p.predicted) / (w * h);
    }
  const float invH = 1.0f / h;
  if (backend == RopeBackend::Simd) {
    ropekernels::updateVelocities({r.x_.data(), r.y_.data(), r.z_.data(), r.px_.data(), r.py_.data(), r.pz_.data(),
                                   r.vx_.data(), r.vy_.data(), r.vz_.data(), static_cast<size_t>(np), invH});
  } else {
    for (int i = 0; i < np; ++i) {
      r.vx_[i] = (r.x_[i] - r.px_[i]) * invH;
      r.vy_[i] = (r.y_[i] - r.py_[i]) * invH;
      r.vz_[i] = (r.z_[i] - r.pz_[i]) * invH;
    }
  }
  // Forces are only seen by the hook and the tear test during the step; without either, the
  // last substep's report is all anyone can read.
  if (r.onConstraintForce || r.tearingEnabled || s == n - 1) reportForces(st, h);
  tearQueued(st);
}

void RopeSolver::endStep(RopeStep& st) {
  Rope& r = *st.rope;
  for (const Pin& p : st.pins) r.w_[p.particle] = r.massW_[p.particle];
  for (const Proxy& p : st.proxies) {
    r.w_[p.particle] = r.massW_[p.particle];
    RopeAttachment& at = r.attachment(p.attachment);
    at.lastImpulse = p.impulse;
    if (at.target) {
      at.target->applyAnchorImpulse(p.impulse, st.origin + p.predicted);
      at.velocityAfterRope = at.target->anchorVelocity(st.origin + p.predicted);
      at.hasVelocityAfterRope = true;
    }
  }
  for (RopeAttachment& at : r.attachments_)
    if (!at.target || at.mode != RopeAttachmentMode::Dynamic || at.target->anchorInverseMass() <= 0.0f)
      at.hasVelocityAfterRope = false;
}

void RopeSolver::solveConstraints(RopeStep& st, float h) {
  Rope& r = *st.rope;
  if (r.batchesDirty_) st.layoutKnown = false;  // rebuilt just below
  std::vector<RopeBatch>& batches = r.solverBatches();
  const float alphaTilde = r.compliance / (h * h);
  for (RopeBatch& b : batches) std::fill(b.lambda.begin(), b.lambda.end(), 0.0f);
  const int iters = std::max(1, r.iterations);
  // The batches of a plain chain hold neighbouring particles in order (even elements, then odd
  // ones); the vectorised backend solves those with contiguous loads and stores.
  // The layout is looked up once per build of the batches; the ends of each batch are checked
  // every time, so a rebuild the solver did not see can never send the kernel out of range.
  const bool simd = backend == RopeBackend::Simd;
  bool chainLayout[2] = {false, false};
  if (simd) {
    RopeStep& sc = st;
    if (!sc.layoutKnown || sc.layoutBatches != batches.size()) {
      for (size_t bi = 0; bi < 2; ++bi) {
        RopeStep::ChainBatch& cb = sc.layout[bi];
        cb = {};
        if (bi >= batches.size()) continue;
        const RopeBatch& b = batches[bi];
        cb.count = b.size();
        cb.chain = ropekernels::isChainBatch(b.a.data(), b.b.data(), b.size());
        cb.first = cb.chain ? b.a[0] : 0;
      }
      sc.layoutBatches = batches.size();
      sc.layoutKnown = true;
    }
    for (size_t bi = 0; bi < batches.size() && bi < 2; ++bi) {
      const RopeStep::ChainBatch& cb = sc.layout[bi];
      const RopeBatch& b = batches[bi];
      chainLayout[bi] = cb.chain && cb.count == b.size() && b.a[0] == cb.first &&
                        b.b[cb.count - 1] == cb.first + 2 * static_cast<int32_t>(cb.count) - 1;
    }
  }
  // Both batches of a plain chain (even elements, then odd ones starting one particle later)
  // are solved in one pass.
  const bool chainPair = chainLayout[0] && chainLayout[1] && batches[1].a[0] == batches[0].a[0] + 1 &&
                         (batches[1].size() == batches[0].size() || batches[1].size() + 1 == batches[0].size());
  auto args = [&](RopeBatch& b) {
    return RopeKernelArgs{r.x_.data(), r.y_.data(),   r.z_.data(),     r.w_.data(), b.a.data(),
                          b.b.data(),  b.rest.data(), b.lambda.data(), alphaTilde,  r.tensionOnly};
  };
  for (int it = 0; it < iters; ++it) {
    if (chainPair)
      ropekernels::solveChainPair(args(batches[0]), args(batches[1]), batches[0].a[0], batches[0].size(),
                                  batches[1].size());
    for (size_t bi = chainPair ? 2 : 0; bi < batches.size(); ++bi) {
      RopeBatch& b = batches[bi];
      const RopeKernelArgs k = args(b);
      if (!simd) ropeSolveBatchScalar(k, 0, b.size());
      else if (bi < 2 && chainLayout[bi]) ropekernels::solveChainBatch(k, b.a[0], b.size());
      else ropeSolveBatchSimd(k, b.size());
    }
  }
}

void RopeSolver::buildTethers(RopeStep& st) {
  Rope& r = *st.rope;
  const std::vector<uint8_t>& special = st.special;
  st.tethers.clear();
  // A compliant chain may well be longer than its rest lengths: that is its stretch, which the
  // direct solve gives the bodies in full.
  if (st.pins.size() + st.proxies.size() < 2 || !r.tether || !st.direct || r.compliance > 0.0f) return;
  int prev = -1;
  for (int i = 0; i < r.particleCount(); ++i) {
    if (!special[i]) continue;
    if (prev >= 0) {
      bool intact = true;
      float rest = 0.0f;
      for (int c = prev; c < i && intact; ++c) {
        intact = r.cactive_[c] != 0;
        rest += r.crest_[c];
      }
      if (intact && (r.w_[prev] + r.w_[i]) > 0.0f) st.tethers.push_back({prev, i, rest});
    }
    prev = i;
  }
}

// One pass over the plain chains of a group: set-up and corrections chain by chain, the systems
// of all of them solved together.
void RopeSolver::solveChains(RopeStep* const* group, size_t count, int pass, float h) {
  const bool simd = backend == RopeBackend::Simd;
  const ropekernels::ChainArgs* chains[kGroupSize] = {};
  size_t n = 0;
  for (size_t k = 0; k < count; ++k) {
    const RopeStep& st = *group[k];
    if (!st.direct || pass >= std::max(1, st.rope->iterations)) continue;
    ropekernels::chainSetup(st.chain, simd);
    chains[n++] = &st.chain;
  }
  // No hook runs in here, so one working space per thread will do.
  thread_local ropekernels::ChainLanes lanes;
  if (simd) ropekernels::chainSolveLanes(chains, n, lanes);
  else ropekernels::chainSolveMany(chains, n);
  for (size_t k = 0; k < count; ++k) {
    RopeStep& st = *group[k];
    if (!st.direct || pass >= std::max(1, st.rope->iterations)) continue;
    ropekernels::chainApply(st.chain, simd);
    // What moved a stand-in moves its body: n_i delta_i - n_i-1 delta_i-1 over h.
    for (Proxy& p : st.proxies) {
      const size_t i = static_cast<size_t>(p.particle);
      if (i > st.chain.count) continue;
      const float d1 = st.delta[i + 1], d0 = st.delta[i];
      p.impulse += RopeVec3{st.nx[i + 1] * d1 - st.nx[i] * d0, st.ny[i + 1] * d1 - st.ny[i] * d0,
                            st.nz[i + 1] * d1 - st.nz[i] * d0} /
                   h;
    }
  }
}

void RopeSolver::refreshEnabled(RopeStep& st) {
  const Rope& r = *st.rope;
  for (int c = 0; c < r.constraintCount(); ++c) st.enabled[static_cast<size_t>(c)] = r.cactive_[c] ? ~0u : 0u;
}

// Pins and fixed particles hold the rope: it is damped relative to them. A rope held by nothing
// fixed is damped relative to its mass-weighted mean velocity, bodies at its ends included, so a
// chain towed between two cars is not dragged.
RopeVec3 RopeSolver::dampingReference(const RopeStep& st, float dt) const {
  const Rope& r = *st.rope;
  RopeVec3 held;
  int holds = 0;
  for (const Pin& p : st.pins) {
    held += (p.to - p.from) / dt;
    ++holds;
  }
  const std::vector<uint8_t>& special = st.special;
  for (int i = 0; i < r.particleCount(); ++i)
    if (!special[i] && r.massW_[i] <= 0.0f) ++holds;
  if (holds > 0) return held / static_cast<float>(holds);
  RopeVec3 momentum;
  float mass = 0.0f;
  for (int i = 0; i < r.particleCount(); ++i) {
    if (r.w_[i] <= 0.0f) continue;
    const float m = 1.0f / r.w_[i];
    momentum += r.velocity(i) * m;
    mass += m;
  }
  return mass > 0.0f ? momentum / mass : RopeVec3{};
}

void RopeSolver::collide(RopeStep& st) {
  if (colliders_.empty()) return;
  Rope& r = *st.rope;
  const int np = r.particleCount();
  for (const RopeCollider* c : colliders_) {
    if (!c->enabled) continue;
    const RopeVec3 center = c->worldCenter() - st.origin;
    for (int i = 0; i < np; ++i) {
      if (r.massW_[i] <= 0.0f || r.w_[i] != r.massW_[i]) continue;  // fixed, pinned or stand-in
      RopeVec3 p = r.local(i);
      RopeVec3 n;
      float depth;
      if (c->shape == RopeCollider::Shape::Plane) {
        n = c->normal;
        depth = r.particleRadius - RopeVec3::dot(p - center, n);
      } else {
        RopeVec3 d = p - center;
        float len = d.length();
        n = len > 1e-6f ? d / len : RopeVec3{0, 1, 0};
        depth = c->radius + r.particleRadius - len;
      }
      if (depth <= 0.0f) continue;
      p += n * depth;
      // Friction: take away part of the tangential motion of this substep.
      RopeVec3 prev{r.px_[i], r.py_[i], r.pz_[i]};
      RopeVec3 move = p - prev;
      RopeVec3 tangential = move - n * RopeVec3::dot(move, n);
      p -= tangential * std::clamp(c->friction, 0.0f, 1.0f);
      r.x_[i] = p.x;
      r.y_[i] = p.y;
      r.z_[i] = p.z;
    }
  }
}

void RopeSolver::reportForces(RopeStep& st, float h) {
  Rope& r = *st.rope;
  const float invH2 = 1.0f / (h * h);
  const std::vector<RopeBatch>& batches = r.solverBatches();
  float* const lambdas = r.clambda_.data();
  float* const forces = r.cforce_.data();
  if (st.direct) {
    const float* const lam = st.lambda.data();
    for (int c = 0; c < r.constraintCount(); ++c)
      if (r.cactive_[c]) {
        lambdas[c] = lam[c];
        forces[c] = lam[c] * invH2;
      }
  } else {
    for (const RopeBatch& b : batches) {
      const int32_t* const con = b.constraint.data();
      const float* const lam = b.lambda.data();
      const size_t count = b.size();
      for (size_t k = 0; k < count; ++k) {
        lambdas[con[k]] = lam[k];
        forces[con[k]] = lam[k] * invH2;
      }
    }
  }
  // Second pass so the hook sees every element's force of this substep, and may tear (which
  // rebuilds the batches only after this pass).
  if (r.onConstraintForce) {
    for (const RopeBatch& b : batches)
      for (size_t k = 0; k < b.size(); ++k) {
        const int c = b.constraint[k];
        if (r.onConstraintForce) r.onConstraintForce(r, c, r.cforce_[c]);
        else if (r.tearingEnabled && -r.cforce_[c] > r.tearResistance) r.queueTear(c);
      }
  } else if (r.tearingEnabled) {
    const float limit = -r.tearResistance;  // forces are negative while stretched
    for (const RopeBatch& b : batches) {
      const int32_t* const con = b.constraint.data();
      const size_t count = b.size();
      for (size_t k = 0; k < count; ++k)
        if (forces[con[k]] < limit) r.queueTear(con[k]);
    }
  }
}

void RopeSolver::tearQueued(RopeStep& st) {
  Rope& r = *st.rope;
  if (r.tearQueue_.empty()) return;
  std::vector<int> q;
  q.swap(r.tearQueue_);
  if (!r.tearingEnabled) return;
  std::stable_sort(q.begin(), q.end(),
                   [&](int a, int b) { return r.cforce_[a] < r.cforce_[b]; });  // most strained first
  int torn = 0;
  for (int c : q) {
    if (torn >= r.tearRate) break;
    if (r.tear(c)) ++torn;
  }
  if (torn > 0) {
    st.layoutKnown = false;
    if (st.direct) refreshEnabled(st);
    r.solverBatches();  // rebuild now, not in the middle of the next solve
  }
}

}  // namespace engine
