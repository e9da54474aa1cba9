#include "engine/rope/RopeKernels.h"

#include <algorithm>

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
}

bool isChainBatch(const int32_t* a, const int32_t* b, size_t count) {
  if (count == 0) return false;
  const int32_t first = a[0];
  bool ok = true;
  for (size_t j = 0; j < count; ++j) ok &= (a[j] == first + 2 * static_cast<int32_t>(j)) & (b[j] == a[j] + 1);
  return ok;
}

void integrateScalar(const IntegrateArgs& a) {
  for (size_t i = 0; i < a.count; ++i) {
    a.px[i] = a.x[i];
    a.py[i] = a.y[i];
    a.pz[i] = a.z[i];
    if (!a.freeMask[i] || a.w[i] <= 0.0f) continue;
    a.vx[i] = ((a.vx[i] - a.refx) * a.damp + a.refx) + a.ghx;
    a.vy[i] = ((a.vy[i] - a.refy) * a.damp + a.refy) + a.ghy;
    a.vz[i] = ((a.vz[i] - a.refz) * a.damp + a.refz) + a.ghz;
    a.x[i] += a.vx[i] * a.h;
    a.y[i] += a.vy[i] * a.h;
    a.z[i] += a.vz[i] * a.h;
  }
}

void updateVelocitiesScalar(const VelocityArgs& a) {
  for (size_t i = 0; i < a.count; ++i) {
    a.vx[i] = (a.x[i] - a.px[i]) * a.invH;
    a.vy[i] = (a.y[i] - a.py[i]) * a.invH;
    a.vz[i] = (a.z[i] - a.pz[i]) * a.invH;
  }
}

#if CT_ROPE_X86

// ---- SSE: four lanes ---------------------------------------------------------------------------
// A loop whose length is not a multiple of the width ends with one block that overlaps the one
// before it; the lanes already done are masked off, so no element is treated twice.
namespace {

inline __m128 select4(__m128 mask, __m128 a, __m128 b) {
  return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}
// Lanes at or after `skip`.
inline __m128 lanesFrom4(int skip) {
  return _mm_castsi128_ps(_mm_cmpgt_epi32(_mm_setr_epi32(0, 1, 2, 3), _mm_set1_epi32(skip - 1)));
}
// Splits eight floats p[0..7] into the even ones (first particles) and the odd ones (second).
inline void load4Pairs(const float* p, __m128& even, __m128& odd) {
  const __m128 lo = _mm_loadu_ps(p), hi = _mm_loadu_ps(p + 4);
  even = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0));
  odd = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1));
}
inline void store4Pairs(float* p, __m128 even, __m128 odd) {
  _mm_storeu_ps(p, _mm_unpacklo_ps(even, odd));
  _mm_storeu_ps(p + 4, _mm_unpackhi_ps(even, odd));
}

inline void chainBlock4(const RopeKernelArgs k, int first, size_t j, __m128 lanes) {
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), sign = _mm_set1_ps(-0.0f);
  const __m128 alpha = _mm_set1_ps(k.alphaTilde);
  const size_t p = static_cast<size_t>(first) + 2 * j;
  __m128 xa, xb, ya, yb, za, zb, wa, wb;
  load4Pairs(k.x + p, xa, xb);
  load4Pairs(k.y + p, ya, yb);
  load4Pairs(k.z + p, za, zb);
  load4Pairs(k.w + p, wa, wb);
  const __m128 dx = _mm_sub_ps(xa, xb), dy = _mm_sub_ps(ya, yb), dz = _mm_sub_ps(za, zb);
  const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz)));
  const __m128 denom = _mm_add_ps(_mm_add_ps(wa, wb), alpha);
  const __m128 valid =
      _mm_and_ps(lanes, _mm_and_ps(_mm_cmpgt_ps(d, _mm_set1_ps(kMinDistance)), _mm_cmpgt_ps(denom, zero)));
  const __m128 lam = _mm_loadu_ps(k.lambda + j);
  const __m128 c = _mm_sub_ps(d, _mm_loadu_ps(k.rest + j));
  // One division for both 1 / denom and 1 / d.
  const __m128 r = _mm_div_ps(one, select4(valid, _mm_mul_ps(denom, d), one));
  __m128 dl = _mm_mul_ps(_mm_sub_ps(_mm_xor_ps(c, sign), _mm_mul_ps(alpha, lam)), _mm_mul_ps(d, r));
  if (k.tensionOnly) dl = _mm_sub_ps(_mm_min_ps(zero, _mm_add_ps(lam, dl)), lam);
  dl = _mm_and_ps(valid, dl);
  _mm_storeu_ps(k.lambda + j, _mm_add_ps(lam, dl));
  const __m128 s = _mm_and_ps(valid, _mm_mul_ps(dl, _mm_mul_ps(denom, r)));
  const __m128 sa = _mm_mul_ps(wa, s), sb = _mm_mul_ps(wb, s);
  store4Pairs(k.x + p, _mm_add_ps(xa, _mm_mul_ps(sa, dx)), _mm_sub_ps(xb, _mm_mul_ps(sb, dx)));
  store4Pairs(k.y + p, _mm_add_ps(ya, _mm_mul_ps(sa, dy)), _mm_sub_ps(yb, _mm_mul_ps(sb, dy)));
  store4Pairs(k.z + p, _mm_add_ps(za, _mm_mul_ps(sa, dz)), _mm_sub_ps(zb, _mm_mul_ps(sb, dz)));
}

// One element per lane between particles a and b, updated in place; the same float operations
// as the scalar kernel. With Partial, only the lanes in `lanes` take part and the others keep
// their values bit for bit.
template <bool Partial>
__attribute__((always_inline)) inline void solve4(__m128& xa, __m128& ya, __m128& za, __m128 wa, __m128& xb, __m128& yb,
                                                  __m128& zb, __m128 wb, const float* rest, float* lambda, __m128 alpha,
                                                  bool tensionOnly, __m128 lanes) {
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), sign = _mm_set1_ps(-0.0f);
  const __m128 dx = _mm_sub_ps(xa, xb), dy = _mm_sub_ps(ya, yb), dz = _mm_sub_ps(za, zb);
  const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz)));
  const __m128 denom = _mm_add_ps(_mm_add_ps(wa, wb), alpha);
  __m128 valid = _mm_and_ps(_mm_cmpgt_ps(d, _mm_set1_ps(kMinDistance)), _mm_cmpgt_ps(denom, zero));
  if (Partial) valid = _mm_and_ps(valid, lanes);
  const __m128 lam = _mm_loadu_ps(lambda);
  const __m128 c = _mm_sub_ps(d, _mm_loadu_ps(rest));
  // One division for both 1 / denom and 1 / d.
  const __m128 r = _mm_div_ps(one, select4(valid, _mm_mul_ps(denom, d), one));
  __m128 dl = _mm_mul_ps(_mm_sub_ps(_mm_xor_ps(c, sign), _mm_mul_ps(alpha, lam)), _mm_mul_ps(d, r));
  if (tensionOnly) dl = _mm_sub_ps(_mm_min_ps(zero, _mm_add_ps(lam, dl)), lam);
  dl = _mm_and_ps(valid, dl);
  _mm_storeu_ps(lambda, _mm_add_ps(lam, dl));
  const __m128 s = _mm_and_ps(valid, _mm_mul_ps(dl, _mm_mul_ps(denom, r)));
  const __m128 sa = _mm_mul_ps(wa, s), sb = _mm_mul_ps(wb, s);
  const __m128 nxa = _mm_add_ps(xa, _mm_mul_ps(sa, dx)), nya = _mm_add_ps(ya, _mm_mul_ps(sa, dy)),
               nza = _mm_add_ps(za, _mm_mul_ps(sa, dz));
  const __m128 nxb = _mm_sub_ps(xb, _mm_mul_ps(sb, dx)), nyb = _mm_sub_ps(yb, _mm_mul_ps(sb, dy)),
               nzb = _mm_sub_ps(zb, _mm_mul_ps(sb, dz));
  if (Partial) {
    xa = select4(lanes, nxa, xa);
    ya = select4(lanes, nya, ya);
    za = select4(lanes, nza, za);
    xb = select4(lanes, nxb, xb);
    yb = select4(lanes, nyb, yb);
    zb = select4(lanes, nzb, zb);
  } else {
    xa = nxa;
    ya = nya;
    za = nza;
    xb = nxb;
    yb = nyb;
    zb = nzb;
  }
}

// Eight particles of a chain held in registers: the even ones (a) and the odd ones (b).
struct Pairs4 {
  __m128 xa, xb, ya, yb, za, zb, wa, wb;
  void load(const float* x, const float* y, const float* z, const float* w) {
    load4Pairs(x, xa, xb);
    load4Pairs(y, ya, yb);
    load4Pairs(z, za, zb);
    load4Pairs(w, wa, wb);
  }
  void store(float* x, float* y, float* z) const {
    store4Pairs(x, xa, xb);
    store4Pairs(y, ya, yb);
    store4Pairs(z, za, zb);
  }
};
// [a1 a2 a3 n0]: the even particles of a block moved down by one, the next block's first appended.
inline __m128 shiftIn(__m128 a, __m128 n) {
  const __m128 t = _mm_move_ss(a, n);
  return _mm_shuffle_ps(t, t, _MM_SHUFFLE(0, 3, 2, 1));
}
// The inverse of shiftIn: lanes 0-2 of s go back to lanes 1-3 of a, lane 3 to lane 0 of n.
inline void shiftOut(__m128 s, __m128& a, __m128& n) {
  const __m128 r = _mm_shuffle_ps(s, s, _MM_SHUFFLE(2, 1, 0, 3));
  a = _mm_move_ss(r, a);
  n = _mm_move_ss(n, r);
}

// The first n (0..4) floats at p, the other lanes zero; reads nothing past p + n.
inline __m128 loadFirst(const float* p, size_t n) {
  switch (n) {
    case 0:
      return _mm_setzero_ps();
    case 1:
      return _mm_load_ss(p);
    case 2:
      return _mm_setr_ps(p[0], p[1], 0.0f, 0.0f);
    case 3:
      return _mm_setr_ps(p[0], p[1], p[2], 0.0f);
    default:
      return _mm_loadu_ps(p);
  }
}
// Stores the first n (0..4) lanes of v at p.
inline void storeFirst(float* p, size_t n, __m128 v) {
  if (n >= 4) {
    _mm_storeu_ps(p, v);
    return;
  }
  if (n > 0) _mm_store_ss(p, v);
  if (n > 1) _mm_store_ss(p + 1, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)));
  if (n > 2) _mm_store_ss(p + 2, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2)));
}
// The last block of a chain, n (1..8) particles: the whole 16-byte parts are loaded and stored
// as such, like the other loops do, so a load finds the store before it in one piece.
inline void loadPartialPairs(const float* p, size_t n, __m128& even, __m128& odd) {
  const __m128 lo = loadFirst(p, std::min<size_t>(n, 4)), hi = loadFirst(p + 4, n > 4 ? n - 4 : 0);
  even = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0));
  odd = _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1));
}
inline void storePartialPairs(float* p, size_t n, __m128 even, __m128 odd) {
  storeFirst(p, std::min<size_t>(n, 4), _mm_unpacklo_ps(even, odd));
  storeFirst(p + 4, n > 4 ? n - 4 : 0, _mm_unpackhi_ps(even, odd));
}

inline void integrateBlock4(const IntegrateArgs a, size_t i, __m128 lanes, bool full) {
  const __m128 x = _mm_loadu_ps(a.x + i), y = _mm_loadu_ps(a.y + i), z = _mm_loadu_ps(a.z + i);
  if (full) {
    _mm_storeu_ps(a.px + i, x);
    _mm_storeu_ps(a.py + i, y);
    _mm_storeu_ps(a.pz + i, z);
  } else {
    _mm_storeu_ps(a.px + i, select4(lanes, x, _mm_loadu_ps(a.px + i)));
    _mm_storeu_ps(a.py + i, select4(lanes, y, _mm_loadu_ps(a.py + i)));
    _mm_storeu_ps(a.pz + i, select4(lanes, z, _mm_loadu_ps(a.pz + i)));
  }
  const __m128 m = _mm_and_ps(_mm_and_ps(lanes, _mm_loadu_ps(reinterpret_cast<const float*>(a.freeMask + i))),
                              _mm_cmpgt_ps(_mm_loadu_ps(a.w + i), _mm_setzero_ps()));
  const __m128 damp = _mm_set1_ps(a.damp), h = _mm_set1_ps(a.h);
  __m128 vx = _mm_loadu_ps(a.vx + i), vy = _mm_loadu_ps(a.vy + i), vz = _mm_loadu_ps(a.vz + i);
  vx = select4(m,
               _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(vx, _mm_set1_ps(a.refx)), damp), _mm_set1_ps(a.refx)),
                          _mm_set1_ps(a.ghx)),
               vx);
  vy = select4(m,
               _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(vy, _mm_set1_ps(a.refy)), damp), _mm_set1_ps(a.refy)),
                          _mm_set1_ps(a.ghy)),
               vy);
  vz = select4(m,
               _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(vz, _mm_set1_ps(a.refz)), damp), _mm_set1_ps(a.refz)),
                          _mm_set1_ps(a.ghz)),
               vz);
  _mm_storeu_ps(a.vx + i, vx);
  _mm_storeu_ps(a.vy + i, vy);
  _mm_storeu_ps(a.vz + i, vz);
  _mm_storeu_ps(a.x + i, select4(m, _mm_add_ps(x, _mm_mul_ps(vx, h)), x));
  _mm_storeu_ps(a.y + i, select4(m, _mm_add_ps(y, _mm_mul_ps(vy, h)), y));
  _mm_storeu_ps(a.z + i, select4(m, _mm_add_ps(z, _mm_mul_ps(vz, h)), z));
}

inline void velocityBlock4(const VelocityArgs a, size_t i) {
  const __m128 invH = _mm_set1_ps(a.invH);
  _mm_storeu_ps(a.vx + i, _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(a.x + i), _mm_loadu_ps(a.px + i)), invH));
  _mm_storeu_ps(a.vy + i, _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(a.y + i), _mm_loadu_ps(a.py + i)), invH));
  _mm_storeu_ps(a.vz + i, _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(a.z + i), _mm_loadu_ps(a.pz + i)), invH));
}

}  // namespace

void solveChainBatchSse(const RopeKernelArgs& args, int first, size_t count) {
  const RopeKernelArgs k = args;  // a local copy: the stores below cannot change it
  if (count < 4) {
    ropeSolveBatchScalar(k, 0, count);
    return;
  }
  const __m128 all = _mm_castsi128_ps(_mm_set1_epi32(-1));
  size_t j = 0;
  for (; j + 4 <= count; j += 4) chainBlock4(k, first, j, all);
  if (j < count) chainBlock4(k, first, count - 4, lanesFrom4(static_cast<int>(j - (count - 4))));
}

void solveChainPairSse(const RopeKernelArgs& args0, const RopeKernelArgs& args1, int first, size_t count0,
                       size_t count1) {
  const RopeKernelArgs k0 = args0, k1 = args1;  // local copies: the stores below cannot change them
  if (count0 == 0) {
    ropeSolveBatchScalar(k1, 0, count1);
    return;
  }
  // Block j holds particles first + 8j .. first + 8j + 7 and elements 4j .. 4j + 3 of both
  // batches; every block but the last is full for both batches (count1 >= count0 - 1).
  const size_t particles = std::max(2 * count0, 2 * count1 + 1);
  const size_t last = (particles + 7) / 8 - 1;
  const size_t p0 = static_cast<size_t>(first);
  const __m128 alpha0 = _mm_set1_ps(k0.alphaTilde), alpha1 = _mm_set1_ps(k1.alphaTilde);
  const __m128 all = _mm_castsi128_ps(_mm_set1_epi32(-1));
  const bool tension0 = k0.tensionOnly, tension1 = k1.tensionOnly;

  // The last block: its particles, and its elements of each batch.
  const size_t pt = p0 + 8 * last, et = 4 * last;
  const size_t tailParticles = particles - 8 * last, tail0 = count0 - et, tail1 = count1 - et;
  Pairs4 tail;
  loadPartialPairs(k0.x + pt, tailParticles, tail.xa, tail.xb);
  loadPartialPairs(k0.y + pt, tailParticles, tail.ya, tail.yb);
  loadPartialPairs(k0.z + pt, tailParticles, tail.za, tail.zb);
  loadPartialPairs(k0.w + pt, tailParticles, tail.wa, tail.wb);
  alignas(16) float rest0[4], lambda0[4], rest1[4], lambda1[4];
  _mm_store_ps(rest0, loadFirst(k0.rest + et, tail0));
  _mm_store_ps(lambda0, loadFirst(k0.lambda + et, tail0));
  _mm_store_ps(rest1, loadFirst(k1.rest + et, tail1));
  _mm_store_ps(lambda1, loadFirst(k1.lambda + et, tail1));
  const __m128i laneIndex = _mm_setr_epi32(0, 1, 2, 3);
  const __m128 tailLanes0 = _mm_castsi128_ps(_mm_cmplt_epi32(laneIndex, _mm_set1_epi32(static_cast<int>(tail0))));
  const __m128 tailLanes1 = _mm_castsi128_ps(_mm_cmplt_epi32(laneIndex, _mm_set1_epi32(static_cast<int>(tail1))));

  Pairs4 cur;
  if (last > 0) {
    cur.load(k0.x + p0, k0.y + p0, k0.z + p0, k0.w + p0);
    solve4<false>(cur.xa, cur.ya, cur.za, cur.wa, cur.xb, cur.yb, cur.zb, cur.wb, k0.rest, k0.lambda, alpha0, tension0,
                  all);
  } else {
    cur = tail;
    solve4<true>(cur.xa, cur.ya, cur.za, cur.wa, cur.xb, cur.yb, cur.zb, cur.wb, rest0, lambda0, alpha0, tension0,
                 tailLanes0);
  }
  for (size_t j = 0; j < last; ++j) {
    Pairs4 nxt;
    const size_t pn = p0 + 8 * (j + 1), en = 4 * (j + 1);
    if (j + 1 < last) {
      nxt.load(k0.x + pn, k0.y + pn, k0.z + pn, k0.w + pn);
      solve4<false>(nxt.xa, nxt.ya, nxt.za, nxt.wa, nxt.xb, nxt.yb, nxt.zb, nxt.wb, k0.rest + en, k0.lambda + en,
                    alpha0, tension0, all);
    } else {
      nxt = tail;
      solve4<true>(nxt.xa, nxt.ya, nxt.za, nxt.wa, nxt.xb, nxt.yb, nxt.zb, nxt.wb, rest0, lambda0, alpha0, tension0,
                   tailLanes0);
    }
    // Second batch: the odd particle 8j + 2i + 1 with the even particle 8j + 2i + 2.
    __m128 sx = shiftIn(cur.xa, nxt.xa), sy = shiftIn(cur.ya, nxt.ya), sz = shiftIn(cur.za, nxt.za);
    solve4<false>(cur.xb, cur.yb, cur.zb, cur.wb, sx, sy, sz, shiftIn(cur.wa, nxt.wa), k1.rest + 4 * j,
                  k1.lambda + 4 * j, alpha1, tension1, all);
    shiftOut(sx, cur.xa, nxt.xa);
    shiftOut(sy, cur.ya, nxt.ya);
    shiftOut(sz, cur.za, nxt.za);
    const size_t p = p0 + 8 * j;
    cur.store(k0.x + p, k0.y + p, k0.z + p);
    cur = nxt;
  }
  {
    // Past the chain's end there is nothing: the second batch's lanes reaching there are off.
    const __m128 zero = _mm_setzero_ps();
    __m128 sx = shiftIn(cur.xa, zero), sy = shiftIn(cur.ya, zero), sz = shiftIn(cur.za, zero), nx = zero, ny = zero,
           nz = zero;
    solve4<true>(cur.xb, cur.yb, cur.zb, cur.wb, sx, sy, sz, shiftIn(cur.wa, zero), rest1, lambda1, alpha1, tension1,
                 tailLanes1);
    shiftOut(sx, cur.xa, nx);
    shiftOut(sy, cur.ya, ny);
    shiftOut(sz, cur.za, nz);
  }
  storePartialPairs(k0.x + pt, tailParticles, cur.xa, cur.xb);
  storePartialPairs(k0.y + pt, tailParticles, cur.ya, cur.yb);
  storePartialPairs(k0.z + pt, tailParticles, cur.za, cur.zb);
  storeFirst(k0.lambda + et, tail0, _mm_load_ps(lambda0));
  storeFirst(k1.lambda + et, tail1, _mm_load_ps(lambda1));
}

void integrateSse(const IntegrateArgs& args) {
  const IntegrateArgs a = args;  // a local copy: the stores below cannot change it
  if (a.count < 4) {
    integrateScalar(a);
    return;
  }
  const __m128 all = _mm_castsi128_ps(_mm_set1_epi32(-1));
  size_t i = 0;
  for (; i + 4 <= a.count; i += 4) integrateBlock4(a, i, all, true);
  // The last few one by one: the solver stores them that way too (see loadPartialPairs).
  IntegrateArgs rest = a;
  rest.x += i;
  rest.y += i;
  rest.z += i;
  rest.px += i;
  rest.py += i;
  rest.pz += i;
  rest.vx += i;
  rest.vy += i;
  rest.vz += i;
  rest.w += i;
  rest.freeMask += i;
  rest.count -= i;
  integrateScalar(rest);
}

void updateVelocitiesSse(const VelocityArgs& args) {
  const VelocityArgs a = args;  // a local copy: the stores below cannot change it
  if (a.count < 4) {
    updateVelocitiesScalar(a);
    return;
  }
  size_t i = 0;
  for (; i + 4 <= a.count; i += 4) velocityBlock4(a, i);
  for (; i < a.count; ++i) {
    a.vx[i] = (a.x[i] - a.px[i]) * a.invH;
    a.vy[i] = (a.y[i] - a.py[i]) * a.invH;
    a.vz[i] = (a.z[i] - a.pz[i]) * a.invH;
  }
}

#else  // no SSE: the scalar loops stand in

void solveChainBatchSse(const RopeKernelArgs& k, int, size_t count) { ropeSolveBatchScalar(k, 0, count); }
void solveChainPairSse(const RopeKernelArgs& k0, const RopeKernelArgs& k1, int, size_t count0, size_t count1) {
  ropeSolveBatchScalar(k0, 0, count0);
  ropeSolveBatchScalar(k1, 0, count1);
}
void integrateSse(const IntegrateArgs& a) { integrateScalar(a); }
void updateVelocitiesSse(const VelocityArgs& a) { updateVelocitiesScalar(a); }

#endif

#if CT_ROPE_AVX2

// ---- AVX2: eight lanes -------------------------------------------------------------------------
// Only the instructions of AVX2 proper are enabled here (no FMA), so the compiler cannot fuse a
// multiply and an add and the results stay those of the scalar code.
#pragma GCC push_options
#pragma GCC target("avx2")

namespace {

inline __m256 select8(__m256 mask, __m256 a, __m256 b) { return _mm256_blendv_ps(b, a, mask); }
inline __m256 lanesFrom8(__m256i laneIndex, int skip) {
  return _mm256_castsi256_ps(_mm256_cmpgt_epi32(laneIndex, _mm256_set1_epi32(skip - 1)));
}
// Sixteen floats p[0..15] split into even and odd ones. The shuffle works inside each 128-bit
// half, so the lanes hold the pairs in the order 0 1 4 5 2 3 6 7; per-element data (rest length,
// lambda) is loaded and stored in that order too (swapping the middle 64-bit quarters).
inline void load8Pairs(const float* p, __m256& even, __m256& odd) {
  const __m256 lo = _mm256_loadu_ps(p), hi = _mm256_loadu_ps(p + 8);
  even = _mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0));
  odd = _mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1));
}
inline void store8Pairs(float* p, __m256 even, __m256 odd) {
  _mm256_storeu_ps(p, _mm256_unpacklo_ps(even, odd));
  _mm256_storeu_ps(p + 8, _mm256_unpackhi_ps(even, odd));
}
inline __m256 swapMiddle(__m256 v) {
  return _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(v), _MM_SHUFFLE(3, 1, 2, 0)));
}
inline __m256i pairLaneOrder() { return _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7); }

inline void chainBlock8(const RopeKernelArgs k, int first, size_t j, __m256 lanes) {
  const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), sign = _mm256_set1_ps(-0.0f);
  const __m256 alpha = _mm256_set1_ps(k.alphaTilde);
  const size_t p = static_cast<size_t>(first) + 2 * j;
  __m256 xa, xb, ya, yb, za, zb, wa, wb;
  load8Pairs(k.x + p, xa, xb);
  load8Pairs(k.y + p, ya, yb);
  load8Pairs(k.z + p, za, zb);
  load8Pairs(k.w + p, wa, wb);
  const __m256 dx = _mm256_sub_ps(xa, xb), dy = _mm256_sub_ps(ya, yb), dz = _mm256_sub_ps(za, zb);
  const __m256 d =
      _mm256_sqrt_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy)), _mm256_mul_ps(dz, dz)));
  const __m256 denom = _mm256_add_ps(_mm256_add_ps(wa, wb), alpha);
  const __m256 valid = _mm256_and_ps(lanes, _mm256_and_ps(_mm256_cmp_ps(d, _mm256_set1_ps(kMinDistance), _CMP_GT_OQ),
                                                          _mm256_cmp_ps(denom, zero, _CMP_GT_OQ)));
  const __m256 lam = swapMiddle(_mm256_loadu_ps(k.lambda + j));
  const __m256 c = _mm256_sub_ps(d, swapMiddle(_mm256_loadu_ps(k.rest + j)));
  const __m256 r = _mm256_div_ps(one, select8(valid, _mm256_mul_ps(denom, d), one));
  __m256 dl = _mm256_mul_ps(_mm256_sub_ps(_mm256_xor_ps(c, sign), _mm256_mul_ps(alpha, lam)), _mm256_mul_ps(d, r));
  if (k.tensionOnly) dl = _mm256_sub_ps(_mm256_min_ps(zero, _mm256_add_ps(lam, dl)), lam);
  dl = _mm256_and_ps(valid, dl);
  _mm256_storeu_ps(k.lambda + j, swapMiddle(_mm256_add_ps(lam, dl)));
  const __m256 s = _mm256_and_ps(valid, _mm256_mul_ps(dl, _mm256_mul_ps(denom, r)));
  const __m256 sa = _mm256_mul_ps(wa, s), sb = _mm256_mul_ps(wb, s);
  store8Pairs(k.x + p, _mm256_add_ps(xa, _mm256_mul_ps(sa, dx)), _mm256_sub_ps(xb, _mm256_mul_ps(sb, dx)));
  store8Pairs(k.y + p, _mm256_add_ps(ya, _mm256_mul_ps(sa, dy)), _mm256_sub_ps(yb, _mm256_mul_ps(sb, dy)));
  store8Pairs(k.z + p, _mm256_add_ps(za, _mm256_mul_ps(sa, dz)), _mm256_sub_ps(zb, _mm256_mul_ps(sb, dz)));
}

inline void integrateBlock8(const IntegrateArgs a, size_t i, __m256 lanes, bool full) {
  const __m256 x = _mm256_loadu_ps(a.x + i), y = _mm256_loadu_ps(a.y + i), z = _mm256_loadu_ps(a.z + i);
  if (full) {
    _mm256_storeu_ps(a.px + i, x);
    _mm256_storeu_ps(a.py + i, y);
    _mm256_storeu_ps(a.pz + i, z);
  } else {
    _mm256_storeu_ps(a.px + i, select8(lanes, x, _mm256_loadu_ps(a.px + i)));
    _mm256_storeu_ps(a.py + i, select8(lanes, y, _mm256_loadu_ps(a.py + i)));
    _mm256_storeu_ps(a.pz + i, select8(lanes, z, _mm256_loadu_ps(a.pz + i)));
  }
  const __m256 m = _mm256_and_ps(_mm256_and_ps(lanes, _mm256_loadu_ps(reinterpret_cast<const float*>(a.freeMask + i))),
                                 _mm256_cmp_ps(_mm256_loadu_ps(a.w + i), _mm256_setzero_ps(), _CMP_GT_OQ));
  const __m256 damp = _mm256_set1_ps(a.damp), h = _mm256_set1_ps(a.h);
  __m256 vx = _mm256_loadu_ps(a.vx + i), vy = _mm256_loadu_ps(a.vy + i), vz = _mm256_loadu_ps(a.vz + i);
  vx = select8(m,
               _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(vx, _mm256_set1_ps(a.refx)), damp),
                                           _mm256_set1_ps(a.refx)),
                             _mm256_set1_ps(a.ghx)),
               vx);
  vy = select8(m,
               _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(vy, _mm256_set1_ps(a.refy)), damp),
                                           _mm256_set1_ps(a.refy)),
                             _mm256_set1_ps(a.ghy)),
               vy);
  vz = select8(m,
               _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(vz, _mm256_set1_ps(a.refz)), damp),
                                           _mm256_set1_ps(a.refz)),
                             _mm256_set1_ps(a.ghz)),
               vz);
  _mm256_storeu_ps(a.vx + i, vx);
  _mm256_storeu_ps(a.vy + i, vy);
  _mm256_storeu_ps(a.vz + i, vz);
  _mm256_storeu_ps(a.x + i, select8(m, _mm256_add_ps(x, _mm256_mul_ps(vx, h)), x));
  _mm256_storeu_ps(a.y + i, select8(m, _mm256_add_ps(y, _mm256_mul_ps(vy, h)), y));
  _mm256_storeu_ps(a.z + i, select8(m, _mm256_add_ps(z, _mm256_mul_ps(vz, h)), z));
}

inline void velocityBlock8(const VelocityArgs a, size_t i) {
  const __m256 invH = _mm256_set1_ps(a.invH);
  _mm256_storeu_ps(a.vx + i, _mm256_mul_ps(_mm256_sub_ps(_mm256_loadu_ps(a.x + i), _mm256_loadu_ps(a.px + i)), invH));
  _mm256_storeu_ps(a.vy + i, _mm256_mul_ps(_mm256_sub_ps(_mm256_loadu_ps(a.y + i), _mm256_loadu_ps(a.py + i)), invH));
  _mm256_storeu_ps(a.vz + i, _mm256_mul_ps(_mm256_sub_ps(_mm256_loadu_ps(a.z + i), _mm256_loadu_ps(a.pz + i)), invH));
}

// ---- AVX2 chain pair: sixteen particles per block, in natural lane order ---------------------
template <bool Partial>
__attribute__((always_inline)) inline void solve8(__m256& xa, __m256& ya, __m256& za, __m256 wa, __m256& xb, __m256& yb,
                                                  __m256& zb, __m256 wb, __m256 rest, __m256& lambda, __m256 alpha,
                                                  bool tensionOnly, __m256 lanes) {
  const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), sign = _mm256_set1_ps(-0.0f);
  const __m256 dx = _mm256_sub_ps(xa, xb), dy = _mm256_sub_ps(ya, yb), dz = _mm256_sub_ps(za, zb);
  const __m256 d =
      _mm256_sqrt_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy)), _mm256_mul_ps(dz, dz)));
  const __m256 denom = _mm256_add_ps(_mm256_add_ps(wa, wb), alpha);
  __m256 valid =
      _mm256_and_ps(_mm256_cmp_ps(d, _mm256_set1_ps(kMinDistance), _CMP_GT_OQ), _mm256_cmp_ps(denom, zero, _CMP_GT_OQ));
  if (Partial) valid = _mm256_and_ps(valid, lanes);
  const __m256 lam = lambda;
  const __m256 c = _mm256_sub_ps(d, rest);
  const __m256 r = _mm256_div_ps(one, select8(valid, _mm256_mul_ps(denom, d), one));
  __m256 dl = _mm256_mul_ps(_mm256_sub_ps(_mm256_xor_ps(c, sign), _mm256_mul_ps(alpha, lam)), _mm256_mul_ps(d, r));
  if (tensionOnly) dl = _mm256_sub_ps(_mm256_min_ps(zero, _mm256_add_ps(lam, dl)), lam);
  dl = _mm256_and_ps(valid, dl);
  lambda = _mm256_add_ps(lam, dl);
  const __m256 s = _mm256_and_ps(valid, _mm256_mul_ps(dl, _mm256_mul_ps(denom, r)));
  const __m256 sa = _mm256_mul_ps(wa, s), sb = _mm256_mul_ps(wb, s);
  const __m256 nxa = _mm256_add_ps(xa, _mm256_mul_ps(sa, dx)), nya = _mm256_add_ps(ya, _mm256_mul_ps(sa, dy)),
               nza = _mm256_add_ps(za, _mm256_mul_ps(sa, dz));
  const __m256 nxb = _mm256_sub_ps(xb, _mm256_mul_ps(sb, dx)), nyb = _mm256_sub_ps(yb, _mm256_mul_ps(sb, dy)),
               nzb = _mm256_sub_ps(zb, _mm256_mul_ps(sb, dz));
  if (Partial) {
    xa = select8(lanes, nxa, xa);
    ya = select8(lanes, nya, ya);
    za = select8(lanes, nza, za);
    xb = select8(lanes, nxb, xb);
    yb = select8(lanes, nyb, yb);
    zb = select8(lanes, nzb, zb);
  } else {
    xa = nxa;
    ya = nya;
    za = nza;
    xb = nxb;
    yb = nyb;
    zb = nzb;
  }
}

// The first n (0..8) lanes.
inline __m256i firstLanes8(size_t n) {
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(std::min<size_t>(n, 8))),
                            _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}
// The first n (0..8) floats at p, the other lanes zero, in 16-byte pieces as the other loops
// store them (masked moves are slow on some processors and do not pass stores on to loads).
__attribute__((always_inline)) inline __m256 loadFirst8(const float* p, size_t n) {
  if (n >= 8) return _mm256_loadu_ps(p);
  return _mm256_set_m128(loadFirst(p + 4, n > 4 ? n - 4 : 0), loadFirst(p, std::min<size_t>(n, 4)));
}
__attribute__((always_inline)) inline void storeFirst8(float* p, size_t n, __m256 v) {
  if (n >= 8) {
    _mm256_storeu_ps(p, v);
    return;
  }
  storeFirst(p, std::min<size_t>(n, 4), _mm256_castps256_ps128(v));
  storeFirst(p + 4, n > 4 ? n - 4 : 0, _mm256_extractf128_ps(v, 1));
}
// Sixteen floats (n of them there) split into the even and the odd ones, in lane order.
__attribute__((always_inline)) inline void load16Pairs(const float* p, size_t n, __m256& even, __m256& odd) {
  const __m256 lo = loadFirst8(p, std::min<size_t>(n, 8)), hi = loadFirst8(p + 8, n > 8 ? n - 8 : 0);
  even = _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(_mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0))),
                                                _MM_SHUFFLE(3, 1, 2, 0)));
  odd = _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(_mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1))),
                                               _MM_SHUFFLE(3, 1, 2, 0)));
}
__attribute__((always_inline)) inline void store16Pairs(float* p, size_t n, __m256 even, __m256 odd) {
  const __m256 e = _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(even), _MM_SHUFFLE(3, 1, 2, 0)));
  const __m256 o = _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(odd), _MM_SHUFFLE(3, 1, 2, 0)));
  const __m256 lo = _mm256_unpacklo_ps(e, o), hi = _mm256_unpackhi_ps(e, o);
  storeFirst8(p, std::min<size_t>(n, 8), lo);
  storeFirst8(p + 8, n > 8 ? n - 8 : 0, hi);
}
struct Pairs8 {
  __m256 xa, xb, ya, yb, za, zb, wa, wb;
  __attribute__((always_inline)) void load(const RopeKernelArgs& k, size_t p, size_t n) {
    load16Pairs(k.x + p, n, xa, xb);
    load16Pairs(k.y + p, n, ya, yb);
    load16Pairs(k.z + p, n, za, zb);
    load16Pairs(k.w + p, n, wa, wb);
  }
  __attribute__((always_inline)) void store(const RopeKernelArgs& k, size_t p, size_t n) const {
    store16Pairs(k.x + p, n, xa, xb);
    store16Pairs(k.y + p, n, ya, yb);
    store16Pairs(k.z + p, n, za, zb);
  }
};
// [a1 .. a7 n0] and its inverse, as shiftIn / shiftOut of the SSE loop.
inline __m256 shiftIn8(__m256 a, __m256 n) {
  const __m256 r = _mm256_permutevar8x32_ps(a, _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 0));
  return _mm256_blend_ps(r, _mm256_broadcastss_ps(_mm256_castps256_ps128(n)), 0x80);
}
inline void shiftOut8(__m256 s, __m256& a, __m256& n) {
  const __m256 r = _mm256_permutevar8x32_ps(s, _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6));
  a = _mm256_blend_ps(a, r, 0xFE);
  n = _mm256_blend_ps(n, r, 0x01);
}

}  // namespace

void solveChainBatchAvx2(const RopeKernelArgs& args, int first, size_t count) {
  const RopeKernelArgs k = args;  // a local copy: the stores below cannot change it
  if (count < 8) {
    solveChainBatchSse(k, first, count);
    return;
  }
  const __m256 all = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
  size_t j = 0;
  for (; j + 8 <= count; j += 8) chainBlock8(k, first, j, all);
  if (j < count) chainBlock8(k, first, count - 8, lanesFrom8(pairLaneOrder(), static_cast<int>(j - (count - 8))));
}

void solveChainPairAvx2(const RopeKernelArgs& args0, const RopeKernelArgs& args1, int first, size_t count0,
                        size_t count1) {
  const RopeKernelArgs k0 = args0, k1 = args1;  // local copies: the stores below cannot change them
  if (count0 == 0) {
    ropeSolveBatchScalar(k1, 0, count1);
    return;
  }
  // As the SSE loop, with blocks of sixteen particles and eight elements of each batch.
  const size_t particles = std::max(2 * count0, 2 * count1 + 1);
  const size_t last = (particles + 15) / 16 - 1;
  const size_t p0 = static_cast<size_t>(first);
  const __m256 alpha0 = _mm256_set1_ps(k0.alphaTilde), alpha1 = _mm256_set1_ps(k1.alphaTilde);
  const __m256 all = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
  const bool tension0 = k0.tensionOnly, tension1 = k1.tensionOnly;
  const size_t pt = p0 + 16 * last, et = 8 * last;
  const size_t tailParticles = particles - 16 * last, tail0 = count0 - et, tail1 = count1 - et;
  const __m256i tailMask0 = firstLanes8(tail0), tailMask1 = firstLanes8(tail1);

  Pairs8 cur;
  cur.load(k0, p0, last > 0 ? 16 : tailParticles);
  __m256 lam0 = last > 0 ? _mm256_loadu_ps(k0.lambda) : loadFirst8(k0.lambda, tail0);
  if (last > 0)
    solve8<false>(cur.xa, cur.ya, cur.za, cur.wa, cur.xb, cur.yb, cur.zb, cur.wb, _mm256_loadu_ps(k0.rest), lam0,
                  alpha0, tension0, all);
  else
    solve8<true>(cur.xa, cur.ya, cur.za, cur.wa, cur.xb, cur.yb, cur.zb, cur.wb, loadFirst8(k0.rest, tail0), lam0,
                 alpha0, tension0, _mm256_castsi256_ps(tailMask0));
  if (last > 0) _mm256_storeu_ps(k0.lambda, lam0);
  else storeFirst8(k0.lambda, tail0, lam0);
  for (size_t j = 0; j < last; ++j) {
    Pairs8 nxt;
    const size_t pn = p0 + 16 * (j + 1), en = 8 * (j + 1);
    if (j + 1 < last) {
      nxt.load(k0, pn, 16);
      __m256 lam = _mm256_loadu_ps(k0.lambda + en);
      solve8<false>(nxt.xa, nxt.ya, nxt.za, nxt.wa, nxt.xb, nxt.yb, nxt.zb, nxt.wb, _mm256_loadu_ps(k0.rest + en), lam,
                    alpha0, tension0, all);
      _mm256_storeu_ps(k0.lambda + en, lam);
    } else {
      nxt.load(k0, pn, tailParticles);
      __m256 lam = loadFirst8(k0.lambda + en, tail0);
      solve8<true>(nxt.xa, nxt.ya, nxt.za, nxt.wa, nxt.xb, nxt.yb, nxt.zb, nxt.wb, loadFirst8(k0.rest + en, tail0), lam,
                   alpha0, tension0, _mm256_castsi256_ps(tailMask0));
      storeFirst8(k0.lambda + en, tail0, lam);
    }
    __m256 sx = shiftIn8(cur.xa, nxt.xa), sy = shiftIn8(cur.ya, nxt.ya), sz = shiftIn8(cur.za, nxt.za);
    __m256 lam = _mm256_loadu_ps(k1.lambda + 8 * j);
    solve8<false>(cur.xb, cur.yb, cur.zb, cur.wb, sx, sy, sz, shiftIn8(cur.wa, nxt.wa),
                  _mm256_loadu_ps(k1.rest + 8 * j), lam, alpha1, tension1, all);
    _mm256_storeu_ps(k1.lambda + 8 * j, lam);
    shiftOut8(sx, cur.xa, nxt.xa);
    shiftOut8(sy, cur.ya, nxt.ya);
    shiftOut8(sz, cur.za, nxt.za);
    cur.store(k0, p0 + 16 * j, 16);
    cur = nxt;
  }
  {
    const __m256 zero = _mm256_setzero_ps();
    __m256 sx = shiftIn8(cur.xa, zero), sy = shiftIn8(cur.ya, zero), sz = shiftIn8(cur.za, zero), nx = zero, ny = zero,
           nz = zero;
    __m256 lam = loadFirst8(k1.lambda + et, tail1);
    solve8<true>(cur.xb, cur.yb, cur.zb, cur.wb, sx, sy, sz, shiftIn8(cur.wa, zero), loadFirst8(k1.rest + et, tail1),
                 lam, alpha1, tension1, _mm256_castsi256_ps(tailMask1));
    storeFirst8(k1.lambda + et, tail1, lam);
    shiftOut8(sx, cur.xa, nx);
    shiftOut8(sy, cur.ya, ny);
    shiftOut8(sz, cur.za, nz);
  }
  cur.store(k0, pt, tailParticles);
}

void integrateAvx2(const IntegrateArgs& args) {
  const IntegrateArgs a = args;  // a local copy: the stores below cannot change it
  if (a.count < 8) {
    integrateSse(a);
    return;
  }
  const __m256 all = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
  size_t i = 0;
  for (; i + 8 <= a.count; i += 8) integrateBlock8(a, i, all, true);
  // The rest in 16-byte blocks and one by one, as the chain loop stores them (inlined here, so
  // it is AVX code as well).
  for (; i + 4 <= a.count; i += 4) integrateBlock4(a, i, _mm_castsi128_ps(_mm_set1_epi32(-1)), true);
  for (; i < a.count; ++i) {
    a.px[i] = a.x[i];
    a.py[i] = a.y[i];
    a.pz[i] = a.z[i];
    if (!a.freeMask[i] || a.w[i] <= 0.0f) continue;
    a.vx[i] = ((a.vx[i] - a.refx) * a.damp + a.refx) + a.ghx;
    a.vy[i] = ((a.vy[i] - a.refy) * a.damp + a.refy) + a.ghy;
    a.vz[i] = ((a.vz[i] - a.refz) * a.damp + a.refz) + a.ghz;
    a.x[i] += a.vx[i] * a.h;
    a.y[i] += a.vy[i] * a.h;
    a.z[i] += a.vz[i] * a.h;
  }
}

void updateVelocitiesAvx2(const VelocityArgs& args) {
  const VelocityArgs a = args;  // a local copy: the stores below cannot change it
  if (a.count < 8) {
    updateVelocitiesSse(a);
    return;
  }
  size_t i = 0;
  for (; i + 8 <= a.count; i += 8) velocityBlock8(a, i);
  for (; i + 4 <= a.count; i += 4) velocityBlock4(a, i);
  for (; i < a.count; ++i) {
    a.vx[i] = (a.x[i] - a.px[i]) * a.invH;
    a.vy[i] = (a.y[i] - a.py[i]) * a.invH;
    a.vz[i] = (a.z[i] - a.pz[i]) * a.invH;
  }
}

#pragma GCC pop_options

bool hasAvx2() {
  static const bool yes = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return yes;
}

#else  // no AVX2 code in this build

void solveChainBatchAvx2(const RopeKernelArgs& k, int first, size_t count) { solveChainBatchSse(k, first, count); }
void solveChainPairAvx2(const RopeKernelArgs& k0, const RopeKernelArgs& k1, int first, size_t count0, size_t count1) {
  solveChainPairSse(k0, k1, first, count0, count1);
}
void integrateAvx2(const IntegrateArgs& a) { integrateSse(a); }
void updateVelocitiesAvx2(const VelocityArgs& a) { updateVelocitiesSse(a); }
bool hasAvx2() { return false; }

#endif

// The eight-lane loops are taken whenever the processor has AVX2. Every AVX loop finishes its
// tail inside AVX code (16-byte blocks, then one by one): handing the tail to the SSE loops from
// there cost about twice the time on the target machine. The tails are also cut where the chain
// loop cuts its blocks, so a load always finds the store before it in one piece.
bool useAvx2() { return hasAvx2(); }

void solveChainBatch(const RopeKernelArgs& k, int first, size_t count) {
  if (useAvx2()) solveChainBatchAvx2(k, first, count);
  else solveChainBatchSse(k, first, count);
}

void solveChainPair(const RopeKernelArgs& k0, const RopeKernelArgs& k1, int first, size_t count0, size_t count1) {
  if (hasAvx2()) solveChainPairAvx2(k0, k1, first, count0, count1);
  else solveChainPairSse(k0, k1, first, count0, count1);
}

void integrate(const IntegrateArgs& a) {
  if (useAvx2()) integrateAvx2(a);
  else integrateSse(a);
}

void updateVelocities(const VelocityArgs& a) {
  if (useAvx2()) updateVelocitiesAvx2(a);
  else updateVelocitiesSse(a);
}

}  // namespace engine::ropekernels
