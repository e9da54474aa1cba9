#include "engine/rope/RopeChainKernels.h"

#include <algorithm>
#include <cmath>

#include "engine/rope/RopeKernels.h"

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define CT_ROPE_X86 1
#if defined(__GNUC__)
#define CT_ROPE_AVX2 1
#endif
#endif

namespace engine::ropekernels {

namespace {
constexpr float kMinDistance = 1e-6f;  // as in the batch kernels
constexpr int kReleaseRounds = 4;      // re-solves of a chain whose solution lets elements push
}  // namespace

// ---- scalar ------------------------------------------------------------------------------------

namespace {
// The loops below are also inlined into the AVX2 code, so their tails run as AVX instructions
// (switching between AVX and SSE code costs more than the tail itself).
__attribute__((always_inline)) inline void setupOne(const ChainArgs& a, size_t j) {
  const float dx = a.x[j] - a.x[j + 1];
  const float dy = a.y[j] - a.y[j + 1];
  const float dz = a.z[j] - a.z[j + 1];
  const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
  const float diag = (a.w[j] + a.w[j + 1]) + a.alphaTilde;
  const float lam = a.lambda[j];
  const float c = d - a.rest[j];
  const bool ok = a.enabled[j] != 0 && d > kMinDistance && diag > 0.0f;
  const bool take = ok;
  const float inv = 1.0f / (ok ? d : 1.0f);
  a.nx[j + 1] = ok ? dx * inv : 0.0f;
  a.ny[j + 1] = ok ? dy * inv : 0.0f;
  a.nz[j + 1] = ok ? dz * inv : 0.0f;
  a.rhs[j] = take ? -c - a.alphaTilde * lam : -lam;
  a.diag[j] = take ? diag : 1.0f;
  a.take[j] = take ? ~0u : 0u;
}

// The coupling of element j with j + 1 (0 past the end or with an element left out).
__attribute__((always_inline)) inline float couplingOf(const ChainArgs& a, size_t j) {
  const bool both = j + 1 < a.count && a.take[j] && a.take[j + 1];
  return both ? -a.w[j + 1] * (a.nx[j + 1] * a.nx[j + 2] + a.ny[j + 1] * a.ny[j + 2] + a.nz[j + 1] * a.nz[j + 2])
              : 0.0f;
}

__attribute__((always_inline)) inline void applyOne(const ChainArgs& a, size_t i) {
  const float w = a.w[i], d1 = a.delta[i + 1], d0 = a.delta[i];
  a.x[i] += w * (a.nx[i + 1] * d1 - a.nx[i] * d0);
  a.y[i] += w * (a.ny[i + 1] * d1 - a.ny[i] * d0);
  a.z[i] += w * (a.nz[i + 1] * d1 - a.nz[i] * d0);
  if (i < a.count) a.lambda[i] += d1;
}
}  // namespace

void chainSetupScalar(const ChainArgs& a, size_t begin, size_t end) {
  for (size_t j = begin; j < end; ++j) setupOne(a, j);
  for (size_t j = begin; j < end; ++j) a.off[j] = couplingOf(a, j);
}

void chainApplyScalar(const ChainArgs& a, size_t begin, size_t end) {
  for (size_t i = begin; i < end; ++i) applyOne(a, i);
}

// Elimination and substitution, from both ends of the chain at once. The coupling of elements j
// and j + 1 through their shared particle is -w_j+1 (n_j . n_j+1); the pivots stay positive,
// since every row's diagonal is at least the sum of its couplings. The rows above the middle row
// k are eliminated from the top down, those below it from the bottom up, row k from both sides;
// the changes then go back out from k. Each half is the same recurrence over its rows in its own
// order (O couples a row with the next one in that order; primes are the step before):
//   den = B - O' C',  C = O / den,  D = (R - O' D') / den;  and back from k: x = D - C x'.
// Each half is one long run of dependent operations, so the halves of several chains are taken
// side by side: the processor works on all of them at once, and each still sees only its own.
namespace {
constexpr size_t kSide = 8;       // chains solved side by side
constexpr size_t kGroupMax = 64;  // chains re-solved together after the first round

struct Half {
  const ChainArgs* a;
  size_t first, len;  // first row, rows
  bool down;          // the top half, from row 0 down; else the bottom one, from the last row up
  __attribute__((always_inline)) size_t row(size_t t) const { return down ? first + t : first - t; }
  __attribute__((always_inline)) float coupling(size_t j) const {
    return down ? couplingOf(*a, j) : couplingOf(*a, j - 1);
  }
};

inline size_t middleOf(size_t m) { return m / 2; }
inline Half topOf(const ChainArgs& a) { return {&a, 0, middleOf(a.count), true}; }
inline Half bottomOf(const ChainArgs& a) { return {&a, a.count - 1, a.count - 1 - middleOf(a.count), false}; }

// Row k from both halves' last steps (O, C, D of each; zeros for an empty half).
__attribute__((always_inline)) inline float meet(const ChainArgs& a, float ot, float ct, float dt, float ob, float cb,
                                                 float db) {
  const size_t k = middleOf(a.count);
  float den = (a.diag[k] - ot * ct) - ob * cb;
  if (!(den > 0.0f)) den = a.diag[k];  // only from rounding in a degenerate chain
  const float x = ((a.rhs[k] - ot * dt) - ob * db) * (1.0f / den);
  a.delta[k + 1] = x;
  return x;
}

void eliminate(const ChainArgs* const* c, size_t live) {
  Half h[2 * kSide];
  size_t longest = 0;
  for (size_t k = 0; k < live; ++k) {
    h[2 * k] = topOf(*c[k]);
    h[2 * k + 1] = bottomOf(*c[k]);
    longest = std::max(longest, std::max(h[2 * k].len, h[2 * k + 1].len));
  }
  const size_t n = 2 * live;
  float prevO[2 * kSide] = {}, prevC[2 * kSide] = {}, prevD[2 * kSide] = {}, x[2 * kSide];
  for (size_t t = 0; t < longest; ++t)
    for (size_t i = 0; i < n; ++i) {
      if (t >= h[i].len) continue;
      const ChainArgs& a = *h[i].a;
      const size_t j = h[i].row(t);
      const float o = h[i].coupling(j);  // elements may have been left out since the set-up
      float den = a.diag[j] - prevO[i] * prevC[i];
      if (!(den > 0.0f)) den = a.diag[j];  // only from rounding in a degenerate chain
      const float inv = 1.0f / den;
      prevC[i] = a.cp[j] = o * inv;
      prevD[i] = a.dp[j] = (a.rhs[j] - prevO[i] * prevD[i]) * inv;
      prevO[i] = o;
    }
  for (size_t k = 0; k < live; ++k)
    x[2 * k] = x[2 * k + 1] =
        meet(*c[k], prevO[2 * k], prevC[2 * k], prevD[2 * k], prevO[2 * k + 1], prevC[2 * k + 1], prevD[2 * k + 1]);
  for (size_t t = longest; t-- > 0;)
    for (size_t i = 0; i < n; ++i) {
      if (t >= h[i].len) continue;
      const ChainArgs& a = *h[i].a;
      const size_t j = h[i].row(t);
      x[i] = a.dp[j] - a.cp[j] * x[i];
      a.delta[j + 1] = x[i];
    }
}

// Marks a chain whose first solution lets an element push (see leaveOutPushing).
__attribute__((always_inline)) inline void markPushing(const ChainArgs& a) {
  bool pushing = false;
  if (a.tensionOnly)
    for (size_t j = 0; j < a.count; ++j) pushing |= a.take[j] != 0 && a.lambda[j] + a.delta[j + 1] > 0.0f;
  a.pushing = pushing;
}

// Tension only: leaves out the elements that would push (true when there were any); after the
// last round an element that still pushes is released on its own.
bool leaveOutPushing(const ChainArgs& a, int round) {
  if (!a.tensionOnly) return false;
  bool changed = false;
  for (size_t j = 0; j < a.count; ++j) {
    if (!a.take[j] || !(a.lambda[j] + a.delta[j + 1] > 0.0f)) continue;
    if (round < kReleaseRounds) {
      a.take[j] = 0u;
      a.rhs[j] = -a.lambda[j];
      a.diag[j] = 1.0f;
      changed = true;
    } else {
      a.delta[j + 1] = -a.lambda[j];
    }
  }
  return changed;
}

// The rounds after the first, for the chains whose first solution let elements push.
void solveAgain(const ChainArgs** c, size_t live) {
  for (int round = 1; live > 0; ++round) {
    eliminate(c, live);
    size_t again = 0;
    for (size_t k = 0; k < live; ++k)
      if (leaveOutPushing(*c[k], round)) c[again++] = c[k];
    live = again;
  }
}
}  // namespace

void chainSolveMany(const ChainArgs* const* chains, size_t n) {
  for (size_t first = 0; first < n; first += kSide) {
    const ChainArgs* c[kSide];
    size_t live = 0;
    for (size_t k = first; k < n && k < first + kSide; ++k)
      if (chains[k]->count > 0) c[live++] = chains[k];
    eliminate(c, live);
    size_t again = 0;
    for (size_t k = 0; k < live; ++k)
      if (leaveOutPushing(*c[k], 0)) c[again++] = c[k];
    solveAgain(c, again);
  }
}

void chainSolve(const ChainArgs& a) {
  const ChainArgs* one = &a;
  chainSolveMany(&one, 1);
}

#if CT_ROPE_X86

// ---- SSE: four elements or particles at a time -------------------------------------------------
namespace {
inline __m128 select4(__m128 mask, __m128 a, __m128 b) {
  return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

__attribute__((always_inline)) inline void setupBlock4(const ChainArgs& a, size_t j) {
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), sign = _mm_set1_ps(-0.0f);
  const __m128 alpha = _mm_set1_ps(a.alphaTilde);
  const __m128 dx = _mm_sub_ps(_mm_loadu_ps(a.x + j), _mm_loadu_ps(a.x + j + 1));
  const __m128 dy = _mm_sub_ps(_mm_loadu_ps(a.y + j), _mm_loadu_ps(a.y + j + 1));
  const __m128 dz = _mm_sub_ps(_mm_loadu_ps(a.z + j), _mm_loadu_ps(a.z + j + 1));
  const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz)));
  const __m128 diag = _mm_add_ps(_mm_add_ps(_mm_loadu_ps(a.w + j), _mm_loadu_ps(a.w + j + 1)), alpha);
  const __m128 lam = _mm_loadu_ps(a.lambda + j);
  const __m128 c = _mm_sub_ps(d, _mm_loadu_ps(a.rest + j));
  const __m128 enabled = _mm_castsi128_ps(_mm_cmpeq_epi32(
      _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a.enabled + j)), _mm_setzero_si128()),
      _mm_setzero_si128()));
  const __m128 ok =
      _mm_and_ps(enabled, _mm_and_ps(_mm_cmpgt_ps(d, _mm_set1_ps(kMinDistance)), _mm_cmpgt_ps(diag, zero)));
  const __m128 take = ok;
  const __m128 inv = _mm_div_ps(one, select4(ok, d, one));
  _mm_storeu_ps(a.nx + j + 1, _mm_and_ps(ok, _mm_mul_ps(dx, inv)));
  _mm_storeu_ps(a.ny + j + 1, _mm_and_ps(ok, _mm_mul_ps(dy, inv)));
  _mm_storeu_ps(a.nz + j + 1, _mm_and_ps(ok, _mm_mul_ps(dz, inv)));
  _mm_storeu_ps(a.rhs + j,
                select4(take, _mm_sub_ps(_mm_xor_ps(c, sign), _mm_mul_ps(alpha, lam)), _mm_xor_ps(lam, sign)));
  _mm_storeu_ps(a.diag + j, select4(take, diag, one));
  _mm_storeu_ps(reinterpret_cast<float*>(a.take + j), take);
}

__attribute__((always_inline)) inline void couplingBlock4(const ChainArgs& a, size_t j) {
  const __m128 both = _mm_and_ps(_mm_loadu_ps(reinterpret_cast<const float*>(a.take + j)),
                                 _mm_loadu_ps(reinterpret_cast<const float*>(a.take + j + 1)));
  const __m128 dot = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(a.nx + j + 1), _mm_loadu_ps(a.nx + j + 2)),
                                           _mm_mul_ps(_mm_loadu_ps(a.ny + j + 1), _mm_loadu_ps(a.ny + j + 2))),
                                _mm_mul_ps(_mm_loadu_ps(a.nz + j + 1), _mm_loadu_ps(a.nz + j + 2)));
  const __m128 off = _mm_mul_ps(_mm_xor_ps(_mm_loadu_ps(a.w + j + 1), _mm_set1_ps(-0.0f)), dot);
  _mm_storeu_ps(a.off + j, _mm_and_ps(both, off));
}

__attribute__((always_inline)) inline void applyBlock4(const ChainArgs& a, size_t i, bool withLambda) {
  const __m128 w = _mm_loadu_ps(a.w + i), d1 = _mm_loadu_ps(a.delta + i + 1), d0 = _mm_loadu_ps(a.delta + i);
  _mm_storeu_ps(a.x + i,
                _mm_add_ps(_mm_loadu_ps(a.x + i), _mm_mul_ps(w, _mm_sub_ps(_mm_mul_ps(_mm_loadu_ps(a.nx + i + 1), d1),
                                                                           _mm_mul_ps(_mm_loadu_ps(a.nx + i), d0)))));
  _mm_storeu_ps(a.y + i,
                _mm_add_ps(_mm_loadu_ps(a.y + i), _mm_mul_ps(w, _mm_sub_ps(_mm_mul_ps(_mm_loadu_ps(a.ny + i + 1), d1),
                                                                           _mm_mul_ps(_mm_loadu_ps(a.ny + i), d0)))));
  _mm_storeu_ps(a.z + i,
                _mm_add_ps(_mm_loadu_ps(a.z + i), _mm_mul_ps(w, _mm_sub_ps(_mm_mul_ps(_mm_loadu_ps(a.nz + i + 1), d1),
                                                                           _mm_mul_ps(_mm_loadu_ps(a.nz + i), d0)))));
  if (withLambda) _mm_storeu_ps(a.lambda + i, _mm_add_ps(_mm_loadu_ps(a.lambda + i), d1));
}
}  // namespace

void chainSetupSse(const ChainArgs& a) {
  size_t j = 0;
  for (; j + 4 <= a.count; j += 4) setupBlock4(a, j);
  for (; j < a.count; ++j) setupOne(a, j);
  // Couplings: the last element has none (its lane would read past the chain).
  for (j = 0; j + 5 <= a.count; j += 4) couplingBlock4(a, j);
  for (; j < a.count; ++j) a.off[j] = couplingOf(a, j);
}

// Particle i < count also owns element i's multiplier; the last particle has none.
void chainApplySse(const ChainArgs& a) {
  size_t i = 0;
  for (; i + 4 <= a.count; i += 4) applyBlock4(a, i, true);
  chainApplyScalar(a, i, a.count + 1);
}

// The first elimination in the lanes of a vector register, one half of a chain a lane (two
// chains an SSE register): the rows are copied into lane order, eliminated with the scalar
// loop's operations, met in the middle row, substituted back and copied back.
__attribute__((always_inline)) inline size_t toLanes(const ChainArgs* const* c, size_t live, size_t width,
                                                     ChainLanes& lanes, Half* h) {
  size_t longest = 0;
  for (size_t k = 0; k < live; ++k) {
    h[2 * k] = topOf(*c[k]);
    h[2 * k + 1] = bottomOf(*c[k]);
    longest = std::max(longest, std::max(h[2 * k].len, h[2 * k + 1].len));
  }
  lanes.size((longest + 1) * width);
  for (size_t i = 0; i < width; ++i) {
    const size_t len = i < 2 * live ? h[i].len : 0;
    lanes.len[i] = static_cast<int32_t>(len);
    for (size_t t = 0; t < len; ++t) {
      const size_t j = h[i].row(t);
      lanes.diag[width * t + i] = h[i].a->diag[j];
      lanes.rhs[width * t + i] = h[i].a->rhs[j];
      lanes.off[width * t + i] = h[i].down ? h[i].a->off[j] : h[i].a->off[j - 1];
    }
    for (size_t t = len; t < longest; ++t) {
      lanes.diag[width * t + i] = 1.0f;
      lanes.rhs[width * t + i] = 0.0f;
      lanes.off[width * t + i] = 0.0f;
    }
  }
  return longest;
}

// Row k of each chain from its halves' last steps, into the lanes' starting values.
__attribute__((always_inline)) inline void meetLanes(const ChainArgs* const* c, size_t live, size_t width,
                                                     ChainLanes& lanes, const Half* h, float* start) {
  for (size_t k = 0; k < live; ++k) {
    float v[6] = {};
    for (size_t s = 0; s < 2; ++s) {
      const size_t i = 2 * k + s, len = h[i].len;
      if (len == 0) continue;
      v[3 * s] = lanes.off[width * (len - 1) + i];
      v[3 * s + 1] = lanes.cp[width * (len - 1) + i];
      v[3 * s + 2] = lanes.dp[width * (len - 1) + i];
    }
    start[2 * k] = start[2 * k + 1] = meet(*c[k], v[0], v[1], v[2], v[3], v[4], v[5]);
  }
}

// Hands each chain its changes from lane order and marks it when one would let an element push.
__attribute__((always_inline)) inline void fromLanes(const ChainArgs* const* c, size_t live, size_t width,
                                                     const ChainLanes& lanes, const Half* h) {
  for (size_t k = 0; k < live; ++k) {
    for (size_t s = 0; s < 2; ++s) {
      const size_t i = 2 * k + s;
      for (size_t t = 0; t < h[i].len; ++t) c[k]->delta[h[i].row(t) + 1] = lanes.x[width * t + i];
    }
    markPushing(*c[k]);
  }
}

void chainSolveLanesSse(const ChainArgs* const* chains, size_t n, ChainLanes& lanes) {
  for (size_t first = 0; first < n; first += 2) {
    const size_t live = std::min<size_t>(2, n - first);
    const ChainArgs* const* c = chains + first;
    Half h[4];
    const size_t longest = toLanes(c, live, 4, lanes, h);
    const float* const diag = lanes.diag.data();
    const float* const rhs = lanes.rhs.data();
    const float* const off = lanes.off.data();
    float* const cp = lanes.cp.data();
    float* const dp = lanes.dp.data();
    const __m128 one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps();
    __m128 prevO = zero, prevC = zero, prevD = zero;
    for (size_t t = 0; t < longest; ++t) {
      const __m128 d = _mm_loadu_ps(diag + 4 * t), o = _mm_loadu_ps(off + 4 * t);
      __m128 den = _mm_sub_ps(d, _mm_mul_ps(prevO, prevC));
      den = select4(_mm_cmpgt_ps(den, zero), den, d);
      const __m128 inv = _mm_div_ps(one, den);
      prevC = _mm_mul_ps(o, inv);
      prevD = _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(rhs + 4 * t), _mm_mul_ps(prevO, prevD)), inv);
      _mm_storeu_ps(cp + 4 * t, prevC);
      _mm_storeu_ps(dp + 4 * t, prevD);
      prevO = o;
    }
    alignas(16) float start[4] = {};
    meetLanes(c, live, 4, lanes, h, start);
    const __m128i len = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes.len));
    __m128 x = _mm_load_ps(start);
    for (size_t t = longest; t-- > 0;) {
      const __m128 on = _mm_castsi128_ps(_mm_cmpgt_epi32(len, _mm_set1_epi32(static_cast<int>(t))));
      x = select4(on, _mm_sub_ps(_mm_loadu_ps(dp + 4 * t), _mm_mul_ps(_mm_loadu_ps(cp + 4 * t), x)), x);
      _mm_storeu_ps(lanes.x.data() + 4 * t, x);
    }
    fromLanes(c, live, 4, lanes, h);
  }
}

#if CT_ROPE_AVX2
#pragma GCC push_options
#pragma GCC target("avx2")

// ---- AVX2: eight at a time, the rest in SSE blocks and one by one inside AVX code -------------
namespace {
inline __m256 select8(__m256 mask, __m256 a, __m256 b) { return _mm256_blendv_ps(b, a, mask); }

inline void setupBlock8(const ChainArgs& a, size_t j) {
  const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), sign = _mm256_set1_ps(-0.0f);
  const __m256 alpha = _mm256_set1_ps(a.alphaTilde);
  const __m256 dx = _mm256_sub_ps(_mm256_loadu_ps(a.x + j), _mm256_loadu_ps(a.x + j + 1));
  const __m256 dy = _mm256_sub_ps(_mm256_loadu_ps(a.y + j), _mm256_loadu_ps(a.y + j + 1));
  const __m256 dz = _mm256_sub_ps(_mm256_loadu_ps(a.z + j), _mm256_loadu_ps(a.z + j + 1));
  const __m256 d =
      _mm256_sqrt_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy)), _mm256_mul_ps(dz, dz)));
  const __m256 diag = _mm256_add_ps(_mm256_add_ps(_mm256_loadu_ps(a.w + j), _mm256_loadu_ps(a.w + j + 1)), alpha);
  const __m256 lam = _mm256_loadu_ps(a.lambda + j);
  const __m256 c = _mm256_sub_ps(d, _mm256_loadu_ps(a.rest + j));
  const __m256i en = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a.enabled + j));
  const __m256 enabled =
      _mm256_castsi256_ps(_mm256_xor_si256(_mm256_cmpeq_epi32(en, _mm256_setzero_si256()), _mm256_set1_epi32(-1)));
  const __m256 ok = _mm256_and_ps(enabled, _mm256_and_ps(_mm256_cmp_ps(d, _mm256_set1_ps(kMinDistance), _CMP_GT_OQ),
                                                         _mm256_cmp_ps(diag, zero, _CMP_GT_OQ)));
  const __m256 take = ok;
  const __m256 inv = _mm256_div_ps(one, select8(ok, d, one));
  _mm256_storeu_ps(a.nx + j + 1, _mm256_and_ps(ok, _mm256_mul_ps(dx, inv)));
  _mm256_storeu_ps(a.ny + j + 1, _mm256_and_ps(ok, _mm256_mul_ps(dy, inv)));
  _mm256_storeu_ps(a.nz + j + 1, _mm256_and_ps(ok, _mm256_mul_ps(dz, inv)));
  _mm256_storeu_ps(a.rhs + j, select8(take, _mm256_sub_ps(_mm256_xor_ps(c, sign), _mm256_mul_ps(alpha, lam)),
                                      _mm256_xor_ps(lam, sign)));
  _mm256_storeu_ps(a.diag + j, select8(take, diag, one));
  _mm256_storeu_ps(reinterpret_cast<float*>(a.take + j), take);
}

inline void couplingBlock8(const ChainArgs& a, size_t j) {
  const __m256 both = _mm256_and_ps(_mm256_loadu_ps(reinterpret_cast<const float*>(a.take + j)),
                                    _mm256_loadu_ps(reinterpret_cast<const float*>(a.take + j + 1)));
  const __m256 dot =
      _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_loadu_ps(a.nx + j + 1), _mm256_loadu_ps(a.nx + j + 2)),
                                  _mm256_mul_ps(_mm256_loadu_ps(a.ny + j + 1), _mm256_loadu_ps(a.ny + j + 2))),
                    _mm256_mul_ps(_mm256_loadu_ps(a.nz + j + 1), _mm256_loadu_ps(a.nz + j + 2)));
  const __m256 off = _mm256_mul_ps(_mm256_xor_ps(_mm256_loadu_ps(a.w + j + 1), _mm256_set1_ps(-0.0f)), dot);
  _mm256_storeu_ps(a.off + j, _mm256_and_ps(both, off));
}

inline void applyBlock8(const ChainArgs& a, size_t i) {
  const __m256 w = _mm256_loadu_ps(a.w + i), d1 = _mm256_loadu_ps(a.delta + i + 1), d0 = _mm256_loadu_ps(a.delta + i);
  _mm256_storeu_ps(a.x + i,
                   _mm256_add_ps(_mm256_loadu_ps(a.x + i),
                                 _mm256_mul_ps(w, _mm256_sub_ps(_mm256_mul_ps(_mm256_loadu_ps(a.nx + i + 1), d1),
                                                                _mm256_mul_ps(_mm256_loadu_ps(a.nx + i), d0)))));
  _mm256_storeu_ps(a.y + i,
                   _mm256_add_ps(_mm256_loadu_ps(a.y + i),
                                 _mm256_mul_ps(w, _mm256_sub_ps(_mm256_mul_ps(_mm256_loadu_ps(a.ny + i + 1), d1),
                                                                _mm256_mul_ps(_mm256_loadu_ps(a.ny + i), d0)))));
  _mm256_storeu_ps(a.z + i,
                   _mm256_add_ps(_mm256_loadu_ps(a.z + i),
                                 _mm256_mul_ps(w, _mm256_sub_ps(_mm256_mul_ps(_mm256_loadu_ps(a.nz + i + 1), d1),
                                                                _mm256_mul_ps(_mm256_loadu_ps(a.nz + i), d0)))));
  _mm256_storeu_ps(a.lambda + i, _mm256_add_ps(_mm256_loadu_ps(a.lambda + i), d1));
}
}  // namespace

void chainSetupAvx2(const ChainArgs& a) {
  size_t j = 0;
  for (; j + 8 <= a.count; j += 8) setupBlock8(a, j);
  for (; j + 4 <= a.count; j += 4) setupBlock4(a, j);
  for (; j < a.count; ++j) setupOne(a, j);
  for (j = 0; j + 9 <= a.count; j += 8) couplingBlock8(a, j);
  for (; j + 5 <= a.count; j += 4) couplingBlock4(a, j);
  for (; j < a.count; ++j) a.off[j] = couplingOf(a, j);
}

void chainApplyAvx2(const ChainArgs& a) {
  size_t i = 0;
  for (; i + 8 <= a.count; i += 8) applyBlock8(a, i);
  for (; i + 4 <= a.count; i += 4) applyBlock4(a, i, true);
  for (; i <= a.count; ++i) applyOne(a, i);
}

// As chainSolveLanesSse, four chains a register.
void chainSolveLanesAvx2(const ChainArgs* const* chains, size_t n, ChainLanes& lanes) {
  for (size_t first = 0; first < n; first += 4) {
    const size_t live = std::min<size_t>(4, n - first);
    if (live <= 2) {
      chainSolveLanesSse(chains + first, live, lanes);
      continue;
    }
    const ChainArgs* const* c = chains + first;
    Half h[8];
    const size_t longest = toLanes(c, live, 8, lanes, h);
    const float* const diag = lanes.diag.data();
    const float* const rhs = lanes.rhs.data();
    const float* const off = lanes.off.data();
    float* const cp = lanes.cp.data();
    float* const dp = lanes.dp.data();
    const __m256 one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps();
    __m256 prevO = zero, prevC = zero, prevD = zero;
    for (size_t t = 0; t < longest; ++t) {
      const __m256 d = _mm256_loadu_ps(diag + 8 * t), o = _mm256_loadu_ps(off + 8 * t);
      __m256 den = _mm256_sub_ps(d, _mm256_mul_ps(prevO, prevC));
      den = select8(_mm256_cmp_ps(den, zero, _CMP_GT_OQ), den, d);
      const __m256 inv = _mm256_div_ps(one, den);
      prevC = _mm256_mul_ps(o, inv);
      prevD = _mm256_mul_ps(_mm256_sub_ps(_mm256_loadu_ps(rhs + 8 * t), _mm256_mul_ps(prevO, prevD)), inv);
      _mm256_storeu_ps(cp + 8 * t, prevC);
      _mm256_storeu_ps(dp + 8 * t, prevD);
      prevO = o;
    }
    alignas(32) float start[8] = {};
    meetLanes(c, live, 8, lanes, h, start);
    const __m256i len = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes.len));
    __m256 x = _mm256_load_ps(start);
    for (size_t t = longest; t-- > 0;) {
      const __m256 on = _mm256_castsi256_ps(_mm256_cmpgt_epi32(len, _mm256_set1_epi32(static_cast<int>(t))));
      x = select8(on, _mm256_sub_ps(_mm256_loadu_ps(dp + 8 * t), _mm256_mul_ps(_mm256_loadu_ps(cp + 8 * t), x)), x);
      _mm256_storeu_ps(lanes.x.data() + 8 * t, x);
    }
    fromLanes(c, live, 8, lanes, h);
  }
}

#pragma GCC pop_options
#else
void chainSetupAvx2(const ChainArgs& a) { chainSetupSse(a); }
void chainApplyAvx2(const ChainArgs& a) { chainApplySse(a); }
void chainSolveLanesAvx2(const ChainArgs* const* chains, size_t n, ChainLanes& lanes) {
  chainSolveLanesSse(chains, n, lanes);
}
#endif

void chainSolveLanes(const ChainArgs* const* chains, size_t n, ChainLanes& lanes) {
  if (n <= 1) {  // too few to fill the lanes: side by side in scalar code, with the same bits
    chainSolveMany(chains, n);
    return;
  }
  if (useAvx2()) chainSolveLanesAvx2(chains, n, lanes);
  else chainSolveLanesSse(chains, n, lanes);
  const ChainArgs* again[kGroupMax];
  for (size_t first = 0; first < n; first += kGroupMax) {
    size_t live = 0;
    for (size_t k = first; k < n && k < first + kGroupMax; ++k)
      if (chains[k]->pushing && leaveOutPushing(*chains[k], 0)) again[live++] = chains[k];
    for (size_t at = 0; at < live; at += kSide) solveAgain(again + at, std::min(kSide, live - at));
  }
}

void chainSetup(const ChainArgs& a, bool simd) {
  if (!simd) chainSetupScalar(a, 0, a.count);
  else if (useAvx2()) chainSetupAvx2(a);
  else chainSetupSse(a);
}

void chainApply(const ChainArgs& a, bool simd) {
  if (!simd) chainApplyScalar(a, 0, a.count + 1);
  else if (useAvx2()) chainApplyAvx2(a);
  else chainApplySse(a);
}

#else  // no vector code in this build

void chainSetupSse(const ChainArgs& a) { chainSetupScalar(a, 0, a.count); }
void chainSetupAvx2(const ChainArgs& a) { chainSetupScalar(a, 0, a.count); }
void chainApplySse(const ChainArgs& a) { chainApplyScalar(a, 0, a.count + 1); }
void chainApplyAvx2(const ChainArgs& a) { chainApplyScalar(a, 0, a.count + 1); }
void chainSetup(const ChainArgs& a, bool) { chainSetupScalar(a, 0, a.count); }
void chainSolveLanes(const ChainArgs* const* chains, size_t n, ChainLanes&) { chainSolveMany(chains, n); }
void chainApply(const ChainArgs& a, bool) { chainApplyScalar(a, 0, a.count + 1); }

#endif

}  // namespace engine::ropekernels
