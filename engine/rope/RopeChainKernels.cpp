#include "engine/rope/RopeChainKernels.h"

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
}

// ---- scalar ------------------------------------------------------------------------------------

void chainSetupScalar(const ChainArgs& a, size_t begin, size_t end) {
    for (size_t j = begin; j < end; ++j) {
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
}

void chainApplyScalar(const ChainArgs& a, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
        const float w = a.w[i], d1 = a.delta[i + 1], d0 = a.delta[i];
        a.x[i] += w * (a.nx[i + 1] * d1 - a.nx[i] * d0);
        a.y[i] += w * (a.ny[i + 1] * d1 - a.ny[i] * d0);
        a.z[i] += w * (a.nz[i + 1] * d1 - a.nz[i] * d0);
        if (i < a.count) a.lambda[i] += d1;
    }
}

// Elimination forwards, substitution backwards. The coupling of elements j and j + 1 through
// their shared particle is -w_j+1 (n_j . n_j+1); the pivots stay positive, since every row's
// diagonal is at least the sum of its couplings.
void chainSolve(const ChainArgs& a) {
    const size_t m = a.count;
    if (m == 0) return;
    for (int round = 0;; ++round) {
        float prevOff = 0.0f, prevCp = 0.0f, prevDp = 0.0f;
        for (size_t j = 0; j < m; ++j) {
            float off = 0.0f;
            if (j + 1 < m && a.take[j] && a.take[j + 1])
                off = -a.w[j + 1] * (a.nx[j + 1] * a.nx[j + 2] + a.ny[j + 1] * a.ny[j + 2] + a.nz[j + 1] * a.nz[j + 2]);
            float den = a.diag[j] - prevOff * prevCp;
            if (!(den > 0.0f)) den = a.diag[j];  // only from rounding in a degenerate chain
            const float inv = 1.0f / den;
            prevCp = a.cp[j] = off * inv;
            prevDp = a.dp[j] = (a.rhs[j] - prevOff * prevDp) * inv;
            prevOff = off;
        }
        float next = 0.0f;
        for (size_t j = m; j-- > 0;) {
            next = a.dp[j] - a.cp[j] * next;
            a.delta[j + 1] = next;
        }
        if (!a.tensionOnly) return;
        bool again = false;
        for (size_t j = 0; j < m; ++j) {
            if (!a.take[j] || !(a.lambda[j] + a.delta[j + 1] > 0.0f)) continue;
            if (round < kReleaseRounds) {
                a.take[j] = 0u;
                a.rhs[j] = -a.lambda[j];
                a.diag[j] = 1.0f;
                again = true;
            } else {
                a.delta[j + 1] = -a.lambda[j];
            }
        }
        if (!again) return;
    }
}

#if CT_ROPE_X86

// ---- SSE: four elements or particles at a time -------------------------------------------------
namespace {
inline __m128 select4(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }

inline void setupBlock4(const ChainArgs& a, size_t j) {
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
        _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a.enabled + j)), _mm_setzero_si128()), _mm_setzero_si128()));
    const __m128 ok = _mm_and_ps(enabled, _mm_and_ps(_mm_cmpgt_ps(d, _mm_set1_ps(kMinDistance)), _mm_cmpgt_ps(diag, zero)));
    const __m128 take = ok;
    const __m128 inv = _mm_div_ps(one, select4(ok, d, one));
    _mm_storeu_ps(a.nx + j + 1, _mm_and_ps(ok, _mm_mul_ps(dx, inv)));
    _mm_storeu_ps(a.ny + j + 1, _mm_and_ps(ok, _mm_mul_ps(dy, inv)));
    _mm_storeu_ps(a.nz + j + 1, _mm_and_ps(ok, _mm_mul_ps(dz, inv)));
    _mm_storeu_ps(a.rhs + j, select4(take, _mm_sub_ps(_mm_xor_ps(c, sign), _mm_mul_ps(alpha, lam)), _mm_xor_ps(lam, sign)));
    _mm_storeu_ps(a.diag + j, select4(take, diag, one));
    _mm_storeu_ps(reinterpret_cast<float*>(a.take + j), take);
}

inline void applyBlock4(const ChainArgs& a, size_t i, bool withLambda) {
    const __m128 w = _mm_loadu_ps(a.w + i), d1 = _mm_loadu_ps(a.delta + i + 1), d0 = _mm_loadu_ps(a.delta + i);
    _mm_storeu_ps(a.x + i, _mm_add_ps(_mm_loadu_ps(a.x + i),
                                      _mm_mul_ps(w, _mm_sub_ps(_mm_mul_ps(_mm_loadu_ps(a.nx + i + 1), d1), _mm_mul_ps(_mm_loadu_ps(a.nx + i), d0)))));
    _mm_storeu_ps(a.y + i, _mm_add_ps(_mm_loadu_ps(a.y + i),
                                      _mm_mul_ps(w, _mm_sub_ps(_mm_mul_ps(_mm_loadu_ps(a.ny + i + 1), d1), _mm_mul_ps(_mm_loadu_ps(a.ny + i), d0)))));
    _mm_storeu_ps(a.z + i, _mm_add_ps(_mm_loadu_ps(a.z + i),
                                      _mm_mul_ps(w, _mm_sub_ps(_mm_mul_ps(_mm_loadu_ps(a.nz + i + 1), d1), _mm_mul_ps(_mm_loadu_ps(a.nz + i), d0)))));
    if (withLambda) _mm_storeu_ps(a.lambda + i, _mm_add_ps(_mm_loadu_ps(a.lambda + i), d1));
}
}  // namespace

void chainSetupSse(const ChainArgs& a) {
    size_t j = 0;
    for (; j + 4 <= a.count; j += 4) setupBlock4(a, j);
    chainSetupScalar(a, j, a.count);
}

// Particle i < count also owns element i's multiplier; the last particle has none.
void chainApplySse(const ChainArgs& a) {
    size_t i = 0;
    for (; i + 4 <= a.count; i += 4) applyBlock4(a, i, true);
    chainApplyScalar(a, i, a.count + 1);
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
    const __m256 enabled = _mm256_castsi256_ps(_mm256_xor_si256(_mm256_cmpeq_epi32(en, _mm256_setzero_si256()), _mm256_set1_epi32(-1)));
    const __m256 ok = _mm256_and_ps(enabled, _mm256_and_ps(_mm256_cmp_ps(d, _mm256_set1_ps(kMinDistance), _CMP_GT_OQ),
                                                           _mm256_cmp_ps(diag, zero, _CMP_GT_OQ)));
    const __m256 take = ok;
    const __m256 inv = _mm256_div_ps(one, select8(ok, d, one));
    _mm256_storeu_ps(a.nx + j + 1, _mm256_and_ps(ok, _mm256_mul_ps(dx, inv)));
    _mm256_storeu_ps(a.ny + j + 1, _mm256_and_ps(ok, _mm256_mul_ps(dy, inv)));
    _mm256_storeu_ps(a.nz + j + 1, _mm256_and_ps(ok, _mm256_mul_ps(dz, inv)));
    _mm256_storeu_ps(a.rhs + j,
                     select8(take, _mm256_sub_ps(_mm256_xor_ps(c, sign), _mm256_mul_ps(alpha, lam)), _mm256_xor_ps(lam, sign)));
    _mm256_storeu_ps(a.diag + j, select8(take, diag, one));
    _mm256_storeu_ps(reinterpret_cast<float*>(a.take + j), take);
}

inline void applyBlock8(const ChainArgs& a, size_t i) {
    const __m256 w = _mm256_loadu_ps(a.w + i), d1 = _mm256_loadu_ps(a.delta + i + 1), d0 = _mm256_loadu_ps(a.delta + i);
    _mm256_storeu_ps(a.x + i, _mm256_add_ps(_mm256_loadu_ps(a.x + i),
                                            _mm256_mul_ps(w, _mm256_sub_ps(_mm256_mul_ps(_mm256_loadu_ps(a.nx + i + 1), d1),
                                                                           _mm256_mul_ps(_mm256_loadu_ps(a.nx + i), d0)))));
    _mm256_storeu_ps(a.y + i, _mm256_add_ps(_mm256_loadu_ps(a.y + i),
                                            _mm256_mul_ps(w, _mm256_sub_ps(_mm256_mul_ps(_mm256_loadu_ps(a.ny + i + 1), d1),
                                                                           _mm256_mul_ps(_mm256_loadu_ps(a.ny + i), d0)))));
    _mm256_storeu_ps(a.z + i, _mm256_add_ps(_mm256_loadu_ps(a.z + i),
                                            _mm256_mul_ps(w, _mm256_sub_ps(_mm256_mul_ps(_mm256_loadu_ps(a.nz + i + 1), d1),
                                                                           _mm256_mul_ps(_mm256_loadu_ps(a.nz + i), d0)))));
    _mm256_storeu_ps(a.lambda + i, _mm256_add_ps(_mm256_loadu_ps(a.lambda + i), d1));
}
}  // namespace

void chainSetupAvx2(const ChainArgs& a) {
    size_t j = 0;
    for (; j + 8 <= a.count; j += 8) setupBlock8(a, j);
    for (; j + 4 <= a.count; j += 4) setupBlock4(a, j);
    for (; j < a.count; ++j) chainSetupScalar(a, j, j + 1);
}

void chainApplyAvx2(const ChainArgs& a) {
    size_t i = 0;
    for (; i + 8 <= a.count; i += 8) applyBlock8(a, i);
    for (; i + 4 <= a.count; i += 4) applyBlock4(a, i, true);
    for (; i <= a.count; ++i) chainApplyScalar(a, i, i + 1);
}

#pragma GCC pop_options
#else
void chainSetupAvx2(const ChainArgs& a) { chainSetupSse(a); }
void chainApplyAvx2(const ChainArgs& a) { chainApplySse(a); }
#endif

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
void chainApply(const ChainArgs& a, bool) { chainApplyScalar(a, 0, a.count + 1); }

#endif

}  // namespace engine::ropekernels
