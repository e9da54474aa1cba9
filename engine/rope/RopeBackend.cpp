/*
 * Solves a batch of distance constraints in place, moving the particles and accumulating one
 * multiplier per constraint. The vector path gathers four constraints at a time into registers and
 * leaves the remainder to the scalar loop. It relies on no particle being shared within a batch,
 * because all four read their positions before any of them writes. Without SSE2 the scalar loop
 * does all the work.
 */
#include "engine/rope/RopeBackend.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <immintrin.h>
#define CT_ROPE_SSE 1
#endif

namespace engine {

namespace {
constexpr float kMinDistance = 1e-6f;
}

void ropeSolveBatchScalar(const RopeKernelArgs& k, size_t begin, size_t end) {
  for (size_t n = begin; n < end; ++n) {
    const int32_t a = k.a[n], b = k.b[n];
    const float dx = k.x[a] - k.x[b];
    const float dy = k.y[a] - k.y[b];
    const float dz = k.z[a] - k.z[b];
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float wa = k.w[a], wb = k.w[b];
    const float denom = (wa + wb) + k.alphaTilde;
    // Coincident particles give no direction, and two fixed ones without compliance give a zero
    // denominator. The negated comparisons also skip NaN.
    if (!(d > kMinDistance) || !(denom > 0.0f)) continue;
    const float lam = k.lambda[n];
    const float c = d - k.rest[n];
    // One division gives both 1 / denom and 1 / d.
    const float r = 1.0f / (denom * d);
    // With both inverse masses 1, distance 1.2, rest 1 and no compliance or multiplier, dl = -0.2
    // / 2 = -0.1, so each particle moves 0.1 towards the other.
    float dl = (-c - k.alphaTilde * lam) * (d * r);
    // The clamp acts on the total, so a step may give back earlier pull: lambda -0.3 and dl 0.5
    // yield dl 0.3 and a total of 0.
    if (k.tensionOnly) dl = std::min(lam + dl, 0.0f) - lam;
    k.lambda[n] = lam + dl;
    const float s = dl * (denom * r);
    const float sa = wa * s, sb = wb * s;
    k.x[a] += sa * dx;
    k.y[a] += sa * dy;
    k.z[a] += sa * dz;
    k.x[b] -= sb * dx;
    k.y[b] -= sb * dy;
    k.z[b] -= sb * dz;
  }
}

#if CT_ROPE_SSE
namespace {
inline __m128 gather(const float* p, const int32_t* idx) {
  // _mm_set_ps takes the highest lane first, hence the reversed indices.
  return _mm_set_ps(p[idx[3]], p[idx[2]], p[idx[1]], p[idx[0]]);
}
inline void scatterAdd(float* p, const int32_t* idx, __m128 v) {
  alignas(16) float t[4];
  _mm_store_ps(t, v);
  p[idx[0]] += t[0];
  p[idx[1]] += t[1];
  p[idx[2]] += t[2];
  p[idx[3]] += t[3];
}
inline __m128 select(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
}  // namespace
#endif

void ropeSolveBatchSimd(const RopeKernelArgs& k, size_t count) {
#if CT_ROPE_SSE
  size_t n = 0;
  const __m128 alpha = _mm_set1_ps(k.alphaTilde);
  const __m128 zero = _mm_setzero_ps();
  const __m128 one = _mm_set1_ps(1.0f);
  const __m128 minD = _mm_set1_ps(kMinDistance);
  for (; n + 4 <= count; n += 4) {
    const int32_t* ia = k.a + n;
    const int32_t* ib = k.b + n;
    const __m128 dx = _mm_sub_ps(gather(k.x, ia), gather(k.x, ib));
    const __m128 dy = _mm_sub_ps(gather(k.y, ia), gather(k.y, ib));
    const __m128 dz = _mm_sub_ps(gather(k.z, ia), gather(k.z, ib));
    const __m128 d = _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz)));
    const __m128 wa = gather(k.w, ia), wb = gather(k.w, ib);
    const __m128 denom = _mm_add_ps(_mm_add_ps(wa, wb), alpha);
    const __m128 valid = _mm_and_ps(_mm_cmpgt_ps(d, minD), _mm_cmpgt_ps(denom, zero));
    const __m128 lam = _mm_loadu_ps(k.lambda + n);
    const __m128 c = _mm_sub_ps(d, _mm_loadu_ps(k.rest + n));
    // Invalid lanes divide by 1, keeping infinities out; the masks below then zero their changes.
    const __m128 r = _mm_div_ps(one, select(valid, _mm_mul_ps(denom, d), one));
    // XOR with -0.0f flips the sign bit, giving -c.
    __m128 dl = _mm_mul_ps(_mm_sub_ps(_mm_xor_ps(c, _mm_set1_ps(-0.0f)), _mm_mul_ps(alpha, lam)), _mm_mul_ps(d, r));
    if (k.tensionOnly) dl = _mm_sub_ps(_mm_min_ps(_mm_add_ps(lam, dl), zero), lam);
    dl = _mm_and_ps(valid, dl);
    _mm_storeu_ps(k.lambda + n, _mm_add_ps(lam, dl));
    const __m128 s = _mm_and_ps(valid, _mm_mul_ps(dl, _mm_mul_ps(denom, r)));
    // sb is negated so that both ends can use scatterAdd.
    const __m128 sa = _mm_mul_ps(wa, s), sb = _mm_sub_ps(zero, _mm_mul_ps(wb, s));
    scatterAdd(k.x, ia, _mm_mul_ps(sa, dx));
    scatterAdd(k.y, ia, _mm_mul_ps(sa, dy));
    scatterAdd(k.z, ia, _mm_mul_ps(sa, dz));
    scatterAdd(k.x, ib, _mm_mul_ps(sb, dx));
    scatterAdd(k.y, ib, _mm_mul_ps(sb, dy));
    scatterAdd(k.z, ib, _mm_mul_ps(sb, dz));
  }
  // For a count of 10, the loop above solves 0 to 7 and this call 8 and 9.
  ropeSolveBatchScalar(k, n, count);
#else
  ropeSolveBatchScalar(k, 0, count);
#endif
}

// The answer is fixed at compile time; the processor is not queried.
bool ropeSimdAvailable() {
#if CT_ROPE_SSE
  return true;
#else
  return false;
#endif
}

}  // namespace engine
