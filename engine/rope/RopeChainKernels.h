#pragma once
// Internal to the rope solver (not part of the rope API): the direct solve of a plain chain, where
// element j joins particles j and j + 1. The elements of one chain form a tridiagonal system in
// their multiplier changes (each element shares one particle with each neighbour); solving it
// exactly each pass gives every element the stiffness of its compliance, whatever the substep
// length, the number of passes or the mass ratio along the chain.
// One pass runs in three parts: chainSetup (per element: direction, error, diagonal), chainSolve
// (the tridiagonal system, elimination forwards and substitution backwards, one element after
// the other) and chainApply (per particle: the position corrections). Setup and apply have a
// scalar, an SSE and an AVX2 loop doing the same float operations in the same order, so the
// backends agree to the last bit; the solve is the same scalar code for both.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::ropekernels {

// Per-element working arrays of one chain. The direction and multiplier-change arrays hold one
// zero before the first element and one after the last (index j + 1 is element j), so the
// per-particle loop reads both neighbours of a particle without a test.
struct ChainArgs {
  float *x, *y, *z;
  const float* w;
  const float* rest;
  const uint32_t* enabled;  // ~0u = element intact, 0 = torn
  float* lambda;            // multipliers of the current substep
  float *nx, *ny, *nz;      // unit directions from particle j + 1 to j (padded)
  float* rhs;               // right-hand side: -C - alphaTilde * lambda, or the release of a left-out element
  float* diag;              // diagonal: w_j + w_j+1 + alphaTilde, 1 for a left-out element
  float* off;               // coupling of element j with j + 1 as set up
  uint32_t* take;           // ~0u = the element takes part in the system
  float* delta;             // multiplier changes (padded)
  float *cp, *dp;           // elimination scratch
  size_t count;             // elements; the chain has count + 1 particles
  float alphaTilde;
  bool tensionOnly;
  mutable bool pushing = false;  // set by the lane solve: its first solution lets an element push
};

// Every intact element takes part (a torn or degenerate one is left out and releases what it
// pulled in an earlier pass of this substep).
void chainSetup(const ChainArgs& a, bool simd);
void chainSetupScalar(const ChainArgs& a, size_t begin, size_t end);
void chainSetupSse(const ChainArgs& a);
void chainSetupAvx2(const ChainArgs& a);  // only if hasAvx2()

// Solves the system for delta. With tensionOnly, the elements the solution would let push are
// left out and the system solved again without them (a few rounds; an element that still pushes
// after the last round is released on its own).
void chainSolve(const ChainArgs& a);
// The same for several chains at once (taken side by side; each gets chainSolve's bits).
void chainSolveMany(const ChainArgs* const* chains, size_t n);
// The same again, with the first round in the lanes of a vector register, one half of a chain a
// lane (same operations, so the same bits). `lanes` is working space.
struct ChainLanes {
  std::vector<float> diag, rhs, off, cp, dp, x;
  int32_t len[8] = {};
  void size(size_t n) {
    for (auto* v : {&diag, &rhs, &off, &cp, &dp, &x})
      if (v->size() < n) v->resize(n);
  }
};
void chainSolveLanes(const ChainArgs* const* chains, size_t n, ChainLanes& lanes);
void chainSolveLanesSse(const ChainArgs* const* chains, size_t n, ChainLanes& lanes);
void chainSolveLanesAvx2(const ChainArgs* const* chains, size_t n, ChainLanes& lanes);  // only if hasAvx2()

// x_i += w_i (n_i delta_i - n_i-1 delta_i-1) for every particle, lambda += delta.
void chainApply(const ChainArgs& a, bool simd);
void chainApplyScalar(const ChainArgs& a, size_t begin, size_t end);
void chainApplySse(const ChainArgs& a);
void chainApplyAvx2(const ChainArgs& a);  // only if hasAvx2()

}  // namespace engine::ropekernels
