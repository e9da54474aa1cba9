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
    for (size_t j = 0; j < count; ++j)
        ok &= (a[j] == first + 2 * static_cast<int32_t>(j)) & (b[j] == a[j] + 1);
    return ok;
}

void integrateScalar(const IntegrateArgs& a) {
    for (size_t i = 0; i < a.count; ++i) {
        a.px[i] = a.x[i]; a.py[i] = a.y[i]; a.pz[i] = a.z[i];
        if (!a.freeMask[i] || a.w[i] <= 0.0f) continue;
        a.vx[i] = (a.vx[i] + a.ghx) * a.damp;
        a.vy[i] = (a.vy[i] + a.ghy) * a.damp;
        a.vz[i] = (a.vz[i] + a.ghz) * a.damp;
        a.x[i] += a.vx[i] * a.h; a.y[i] += a.vy[i] * a.h; a.z[i] += a.vz[i] * a.h;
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

inline __m128 select4(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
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
    __m128 dl = _mm_div_ps(_mm_sub_ps(_mm_xor_ps(c, sign), _mm_mul_ps(alpha, lam)), select4(valid, denom, one));
    if (k.tensionOnly) dl = _mm_sub_ps(_mm_min_ps(zero, _mm_add_ps(lam, dl)), lam);
    dl = _mm_and_ps(valid, dl);
    _mm_storeu_ps(k.lambda + j, _mm_add_ps(lam, dl));
    const __m128 s = _mm_div_ps(dl, select4(valid, d, one));
    const __m128 sa = _mm_mul_ps(wa, s), sb = _mm_mul_ps(wb, s);
    store4Pairs(k.x + p, _mm_add_ps(xa, _mm_mul_ps(sa, dx)), _mm_sub_ps(xb, _mm_mul_ps(sb, dx)));
    store4Pairs(k.y + p, _mm_add_ps(ya, _mm_mul_ps(sa, dy)), _mm_sub_ps(yb, _mm_mul_ps(sb, dy)));
    store4Pairs(k.z + p, _mm_add_ps(za, _mm_mul_ps(sa, dz)), _mm_sub_ps(zb, _mm_mul_ps(sb, dz)));
}

inline void integrateBlock4(const IntegrateArgs a, size_t i, __m128 lanes, bool full) {
    const __m128 x = _mm_loadu_ps(a.x + i), y = _mm_loadu_ps(a.y + i), z = _mm_loadu_ps(a.z + i);
    if (full) {
        _mm_storeu_ps(a.px + i, x); _mm_storeu_ps(a.py + i, y); _mm_storeu_ps(a.pz + i, z);
    } else {
        _mm_storeu_ps(a.px + i, select4(lanes, x, _mm_loadu_ps(a.px + i)));
        _mm_storeu_ps(a.py + i, select4(lanes, y, _mm_loadu_ps(a.py + i)));
        _mm_storeu_ps(a.pz + i, select4(lanes, z, _mm_loadu_ps(a.pz + i)));
    }
    const __m128 m = _mm_and_ps(_mm_and_ps(lanes, _mm_loadu_ps(reinterpret_cast<const float*>(a.freeMask + i))),
                                _mm_cmpgt_ps(_mm_loadu_ps(a.w + i), _mm_setzero_ps()));
    const __m128 damp = _mm_set1_ps(a.damp), h = _mm_set1_ps(a.h);
    __m128 vx = _mm_loadu_ps(a.vx + i), vy = _mm_loadu_ps(a.vy + i), vz = _mm_loadu_ps(a.vz + i);
    vx = select4(m, _mm_mul_ps(_mm_add_ps(vx, _mm_set1_ps(a.ghx)), damp), vx);
    vy = select4(m, _mm_mul_ps(_mm_add_ps(vy, _mm_set1_ps(a.ghy)), damp), vy);
    vz = select4(m, _mm_mul_ps(_mm_add_ps(vz, _mm_set1_ps(a.ghz)), damp), vz);
    _mm_storeu_ps(a.vx + i, vx); _mm_storeu_ps(a.vy + i, vy); _mm_storeu_ps(a.vz + i, vz);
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

void integrateSse(const IntegrateArgs& args) {
    const IntegrateArgs a = args;  // a local copy: the stores below cannot change it
    if (a.count < 4) {
        integrateScalar(a);
        return;
    }
    const __m128 all = _mm_castsi128_ps(_mm_set1_epi32(-1));
    size_t i = 0;
    for (; i + 4 <= a.count; i += 4) integrateBlock4(a, i, all, true);
    if (i < a.count) integrateBlock4(a, a.count - 4, lanesFrom4(static_cast<int>(i - (a.count - 4))), false);
}

void updateVelocitiesSse(const VelocityArgs& args) {
    const VelocityArgs a = args;  // a local copy: the stores below cannot change it
    if (a.count < 4) {
        updateVelocitiesScalar(a);
        return;
    }
    size_t i = 0;
    for (; i + 4 <= a.count; i += 4) velocityBlock4(a, i);
    if (i < a.count) velocityBlock4(a, a.count - 4);  // recomputes a few lanes with the same values
}

#else  // no SSE: the scalar loops stand in

void solveChainBatchSse(const RopeKernelArgs& k, int, size_t count) { ropeSolveBatchScalar(k, 0, count); }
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
    const __m256 d = _mm256_sqrt_ps(
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy)), _mm256_mul_ps(dz, dz)));
    const __m256 denom = _mm256_add_ps(_mm256_add_ps(wa, wb), alpha);
    const __m256 valid = _mm256_and_ps(
        lanes, _mm256_and_ps(_mm256_cmp_ps(d, _mm256_set1_ps(kMinDistance), _CMP_GT_OQ), _mm256_cmp_ps(denom, zero, _CMP_GT_OQ)));
    const __m256 lam = swapMiddle(_mm256_loadu_ps(k.lambda + j));
    const __m256 c = _mm256_sub_ps(d, swapMiddle(_mm256_loadu_ps(k.rest + j)));
    __m256 dl = _mm256_div_ps(_mm256_sub_ps(_mm256_xor_ps(c, sign), _mm256_mul_ps(alpha, lam)), select8(valid, denom, one));
    if (k.tensionOnly) dl = _mm256_sub_ps(_mm256_min_ps(zero, _mm256_add_ps(lam, dl)), lam);
    dl = _mm256_and_ps(valid, dl);
    _mm256_storeu_ps(k.lambda + j, swapMiddle(_mm256_add_ps(lam, dl)));
    const __m256 s = _mm256_div_ps(dl, select8(valid, d, one));
    const __m256 sa = _mm256_mul_ps(wa, s), sb = _mm256_mul_ps(wb, s);
    store8Pairs(k.x + p, _mm256_add_ps(xa, _mm256_mul_ps(sa, dx)), _mm256_sub_ps(xb, _mm256_mul_ps(sb, dx)));
    store8Pairs(k.y + p, _mm256_add_ps(ya, _mm256_mul_ps(sa, dy)), _mm256_sub_ps(yb, _mm256_mul_ps(sb, dy)));
    store8Pairs(k.z + p, _mm256_add_ps(za, _mm256_mul_ps(sa, dz)), _mm256_sub_ps(zb, _mm256_mul_ps(sb, dz)));
}

inline void integrateBlock8(const IntegrateArgs a, size_t i, __m256 lanes, bool full) {
    const __m256 x = _mm256_loadu_ps(a.x + i), y = _mm256_loadu_ps(a.y + i), z = _mm256_loadu_ps(a.z + i);
    if (full) {
        _mm256_storeu_ps(a.px + i, x); _mm256_storeu_ps(a.py + i, y); _mm256_storeu_ps(a.pz + i, z);
    } else {
        _mm256_storeu_ps(a.px + i, select8(lanes, x, _mm256_loadu_ps(a.px + i)));
        _mm256_storeu_ps(a.py + i, select8(lanes, y, _mm256_loadu_ps(a.py + i)));
        _mm256_storeu_ps(a.pz + i, select8(lanes, z, _mm256_loadu_ps(a.pz + i)));
    }
    const __m256 m = _mm256_and_ps(_mm256_and_ps(lanes, _mm256_loadu_ps(reinterpret_cast<const float*>(a.freeMask + i))),
                                   _mm256_cmp_ps(_mm256_loadu_ps(a.w + i), _mm256_setzero_ps(), _CMP_GT_OQ));
    const __m256 damp = _mm256_set1_ps(a.damp), h = _mm256_set1_ps(a.h);
    __m256 vx = _mm256_loadu_ps(a.vx + i), vy = _mm256_loadu_ps(a.vy + i), vz = _mm256_loadu_ps(a.vz + i);
    vx = select8(m, _mm256_mul_ps(_mm256_add_ps(vx, _mm256_set1_ps(a.ghx)), damp), vx);
    vy = select8(m, _mm256_mul_ps(_mm256_add_ps(vy, _mm256_set1_ps(a.ghy)), damp), vy);
    vz = select8(m, _mm256_mul_ps(_mm256_add_ps(vz, _mm256_set1_ps(a.ghz)), damp), vz);
    _mm256_storeu_ps(a.vx + i, vx); _mm256_storeu_ps(a.vy + i, vy); _mm256_storeu_ps(a.vz + i, vz);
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

void integrateAvx2(const IntegrateArgs& args) {
    const IntegrateArgs a = args;  // a local copy: the stores below cannot change it
    if (a.count < 8) {
        integrateSse(a);
        return;
    }
    const __m256 all = _mm256_castsi256_ps(_mm256_set1_epi32(-1));
    size_t i = 0;
    for (; i + 8 <= a.count; i += 8) integrateBlock8(a, i, all, true);
    if (i < a.count)
        integrateBlock8(a, a.count - 8, lanesFrom8(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), static_cast<int>(i - (a.count - 8))), false);
}

void updateVelocitiesAvx2(const VelocityArgs& args) {
    const VelocityArgs a = args;  // a local copy: the stores below cannot change it
    if (a.count < 8) {
        updateVelocitiesSse(a);
        return;
    }
    size_t i = 0;
    for (; i + 8 <= a.count; i += 8) velocityBlock8(a, i);
    if (i < a.count) velocityBlock8(a, a.count - 8);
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
void integrateAvx2(const IntegrateArgs& a) { integrateSse(a); }
void updateVelocitiesAvx2(const VelocityArgs& a) { updateVelocitiesSse(a); }
bool hasAvx2() { return false; }

#endif

// The eight-lane loops pay off only when the code around them is AVX code as well: measured on
// the target machines, switching between SSE code and 256-bit AVX code several times per substep
// costs more than the wider lanes gain (a 30-particle chain ran about twice as slow as with SSE).
// So the AVX2 loops are taken only in builds for AVX2 processors; an SSE build stays on SSE.
bool useAvx2() {
#if defined(__AVX2__)
    return hasAvx2();
#else
    return false;
#endif
}

void solveChainBatch(const RopeKernelArgs& k, int first, size_t count) {
    if (useAvx2()) solveChainBatchAvx2(k, first, count);
    else solveChainBatchSse(k, first, count);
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
