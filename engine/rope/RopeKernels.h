#pragma once
// Internal to the rope solver (not part of the rope API): the vectorised loops of the SIMD
// backend. Every loop does the same float operations in the same order as the solver's scalar
// code (no fused multiply-add), so the backends agree to the last bit and a given build gives
// the same result on every run. Each loop picks AVX2 when the processor has it, SSE otherwise.
#include <cstddef>
#include <cstdint>

#include "engine/rope/RopeBackend.h"

namespace engine::ropekernels {

// A batch of a plain chain: entry j joins particles first + 2j and first + 2j + 1, so the
// particles are read and written with contiguous loads and stores instead of gathers.
// k.a and k.b must still describe the batch (short batches fall back to the scalar kernel).
void solveChainBatch(const RopeKernelArgs& k, int first, size_t count);
void solveChainBatchSse(const RopeKernelArgs& k, int first, size_t count);
void solveChainBatchAvx2(const RopeKernelArgs& k, int first, size_t count);  // only if hasAvx2()

// The two batches of a plain chain in one pass: batch 0 joins first + 2j with first + 2j + 1
// (count0 entries), batch 1 joins first + 2j + 1 with first + 2j + 2 (count1 entries, count0 - 1
// or count0). The second batch's blocks are solved from registers right behind the first's, so
// each particle is loaded and stored once; every element sees the same particle values as when
// the batches are solved one after the other, so the results are those of the batch order.
void solveChainPair(const RopeKernelArgs& k0, const RopeKernelArgs& k1, int first, size_t count0, size_t count1);
void solveChainPairSse(const RopeKernelArgs& k0, const RopeKernelArgs& k1, int first, size_t count0, size_t count1);
void solveChainPairAvx2(const RopeKernelArgs& k0, const RopeKernelArgs& k1, int first, size_t count0,
                        size_t count1);  // only if hasAvx2()

// True when every entry of the batch follows the plain chain layout (see solveChainBatch).
bool isChainBatch(const int32_t* a, const int32_t* b, size_t count);

// One substep of integration: p = x; for every particle whose mask is set and whose inverse mass
// is positive, v = ((v - ref) * damp + ref) + g h and x += v h: the damping slows the motion
// relative to the reference velocity and never the gravity step, so a resting rope reads its
// full load. Particles without the mask keep v and x.
struct IntegrateArgs {
  float *x, *y, *z, *px, *py, *pz, *vx, *vy, *vz;
  const float* w;
  const uint32_t* freeMask;  // ~0u = free particle, 0 = fixed, pinned or stand-in
  size_t count;
  float ghx, ghy, ghz;  // gravity * h
  float damp, h;
  float refx, refy, refz;  // reference velocity of the damping (0 without damping)
};
void integrate(const IntegrateArgs& a);
void integrateScalar(const IntegrateArgs& a);
void integrateSse(const IntegrateArgs& a);
void integrateAvx2(const IntegrateArgs& a);

// v = (x - p) * invH for every particle.
struct VelocityArgs {
  const float *x, *y, *z, *px, *py, *pz;
  float *vx, *vy, *vz;
  size_t count;
  float invH;
};
void updateVelocities(const VelocityArgs& a);
void updateVelocitiesScalar(const VelocityArgs& a);
void updateVelocitiesSse(const VelocityArgs& a);
void updateVelocitiesAvx2(const VelocityArgs& a);

bool hasAvx2();  // the processor runs AVX2
bool useAvx2();  // the dispatching entry points above take the AVX2 loops

}  // namespace engine::ropekernels
