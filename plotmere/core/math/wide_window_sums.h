#pragma once

#include <immintrin.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>

#include "plotmere/core/series/no_value.h"

// What the functions that sum windows eight doubles a register
// (window_lanes_wide.cpp, linear_fit_lanes_wide.cpp) share: blocks of windows
// summed side by side over copies of stretches of their values.
namespace math_detail {

// The AVX-512 target lets the compiler fuse a multiply and an add written
// apart into one rounding; the forms with the rounding spelt out are never
// fused, so each product and each sum rounds as the scalar ones do. (Their
// zero-masking forms, with every lane kept: the plain ones start from an
// undefined register the compiler warns about.)
constexpr int kWideLanesNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
constexpr __mmask8 kWideLanesAll = 0xFF;

// Registers of eight windows in a block: enough sums side by side to keep the
// unit busy while each waits on its last addition, and few enough that a
// regression's two sums a window fit in the unit's registers.
constexpr int32_t kWideLanesRegisters = 8;

// Windows longer than this are left to the caller's loops: their weights sit
// in a table on the stack.
constexpr int32_t kWideLanesMaxWindow = 512;

// The weights 1 .. n of a window's terms, oldest first.
struct WideWindowWeights {
    double at[kWideLanesMaxWindow];

    explicit WideWindowWeights(int32_t n) {
        for (int32_t k = 0; k < n; ++k) at[k] = k + 1;
    }
};

// Bars a copy of the values covers.
constexpr int32_t kWideLanesChunk = 512;

// The products, sums and differences rounded each on its own, never fused.
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512d WideMul(__m512d a, __m512d b) {
    return _mm512_maskz_mul_round_pd(kWideLanesAll, a, b, kWideLanesNearest);
}
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512d WideAdd(__m512d a, __m512d b) {
    return _mm512_maskz_add_round_pd(kWideLanesAll, a, b, kWideLanesNearest);
}
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512d WideSub(__m512d a, __m512d b) {
    return _mm512_maskz_sub_round_pd(kWideLanesAll, a, b, kWideLanesNearest);
}

// sum / divisor, rounded as the division rounds it, where reciprocal is
// 1 / divisor rounded: the division holds the unit for many turns, and a
// product and two fused steps take a few. The product by the reciprocal lies
// within an ulp of the quotient, its remainder comes out exact from a fused
// step, and one fused correction rounds the quotient right, as long as the
// remainder neither underflows nor overflows: sums that are not finite, or
// too small for that, are divided.
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512d WideDivide(__m512d sum,
                                                                         __m512d divisor,
                                                                         __m512d reciprocal) {
    const __m512d near =
        _mm512_maskz_mul_round_pd(kWideLanesAll, sum, reciprocal, kWideLanesNearest);
    const __m512d remainder =
        _mm512_maskz_fnmadd_round_pd(kWideLanesAll, near, divisor, sum, kWideLanesNearest);
    const __m512d quotient =
        _mm512_maskz_fmadd_round_pd(kWideLanesAll, remainder, reciprocal, near, kWideLanesNearest);
    // 2^-900 lies far above where the remainder by a divisor below 2^53
    // would lose bits; up to DBL_MAX, neither an infinity nor NaN.
    const __m512d magnitude = _mm512_abs_pd(sum);
    const __mmask8 plain = _mm512_cmp_pd_mask(magnitude, _mm512_set1_pd(0x1p-900), _CMP_GE_OQ) &
                           _mm512_cmp_pd_mask(magnitude, _mm512_set1_pd(DBL_MAX), _CMP_LE_OQ);
    if (plain == kWideLanesAll) return quotient;
    return _mm512_mask_div_pd(quotient, static_cast<__mmask8>(~plain), sum, divisor);
}

// A stretch of values with the missing ones set to +0, which adds nothing to
// a sum begun at +0: the sums read every value eight times, and a copy tests
// each once. missing holds where the missing ones were, in order, when a
// copy notes them.
struct WideLanesCopy {
    double values[kWideLanesChunk + kWideLanesMaxWindow];
    int32_t missing[kWideLanesChunk + kWideLanesMaxWindow];
    int32_t missingCount;
};

template <bool kNoteMissing>
[[gnu::target("avx512f")]] inline void CopyWithGapsAtZero(const double* values, int32_t count,
                                                          WideLanesCopy& copy) {
    const __m512d none = _mm512_set1_pd(kNoValue);
    copy.missingCount = 0;
    int32_t j = 0;
    for (; j + 8 <= count; j += 8) {
        const __m512d x = _mm512_loadu_pd(values + j);
        const __mmask8 present = _mm512_cmp_pd_mask(x, none, _CMP_NEQ_UQ);
        _mm512_storeu_pd(copy.values + j, _mm512_maskz_mov_pd(present, x));
        if constexpr (kNoteMissing) {
            for (uint32_t gaps = present ^ 0xFFu; gaps != 0; gaps &= gaps - 1)
                copy.missing[copy.missingCount++] = j + __builtin_ctz(gaps);
        }
    }
    for (; j < count; ++j) {
        const bool present = values[j] != kNoValue;
        copy.values[j] = present ? values[j] : 0.0;
        if (kNoteMissing && !present) copy.missing[copy.missingCount++] = j;
    }
}

// The weighted sums of kRegisters registers of eight windows each, register
// r holding the windows that begin at values[8r .. 8r + 7] of a copy, and
// when kPlain their plain sums too, each from the oldest term on; weights[k]
// is k + 1. Each step adds one term to every register: a register's sum waits
// on its last addition, and the other registers' fill that wait.
// The oldest term, of weight 1, starts the weighted sum as it stands: +0
// plus it is it, but for a -0, which leaves a sum of -0 where every term is
// -0 and +0 from the scalar sums; callers that tell a sum's zero apart take
// it as +0.
template <int32_t kRegisters, bool kPlain>
[[gnu::target("avx512f"), gnu::always_inline]] inline void SumsOfWideBlock(
    const double* values, int32_t n, const double* weights, __m512d* weighted, __m512d* plain) {
#pragma GCC unroll 16
    for (int32_t r = 0; r < kRegisters; ++r) {
        weighted[r] = _mm512_loadu_pd(values + 8 * r);
        plain[r] = _mm512_setzero_pd();
        if constexpr (kPlain) plain[r] = WideAdd(plain[r], weighted[r]);
    }
    for (int32_t k = 1; k < n; ++k) {
        const __m512d w = _mm512_set1_pd(weights[k]);
#pragma GCC unroll 16
        for (int32_t r = 0; r < kRegisters; ++r) {
            const __m512d x = _mm512_loadu_pd(values + k + 8 * r);
            weighted[r] = WideAdd(weighted[r], WideMul(w, x));
            if constexpr (kPlain) plain[r] = WideAdd(plain[r], x);
        }
    }
}

// Results ahead of a block's to fetch while it sums.
constexpr int32_t kWideLanesAhead = 1024;

// The sums leave the memory idle for long, so the machine does not fetch the
// lines of the results ahead by itself (nor those of the values, when the
// copy of a stretch is quick next to its sums).
template <int32_t kRegisters>
[[gnu::always_inline]] inline void FetchAhead(const double* values, double* out) {
#pragma GCC unroll 16
    for (int32_t r = 0; r < kRegisters; ++r) {
        __builtin_prefetch(values + 8 * r + kWideLanesAhead);
        __builtin_prefetch(out + 8 * r + kWideLanesAhead, 1);
    }
}

// Runs blocks.Of<kRegisters>(copy, first, at) over whole blocks of
// kWideLanesRegisters registers (and a last half block), a stretch of
// kWideLanesChunk bars copied at a time; first is the block's first bar, at
// its place in the copy. Returns the bars done.
template <class Blocks>
[[gnu::target("avx512f")]] inline int32_t InWideBlocks(const double* values, int32_t count,
                                                       int32_t n, const Blocks& blocks) {
    constexpr int32_t kBlock = 8 * kWideLanesRegisters;
    WideLanesCopy copy;
    int32_t done = 0;
    while (count - done >= kBlock / 2) {
        const int32_t bars = std::min(count - done, kWideLanesChunk) / (kBlock / 2) * (kBlock / 2);
        CopyWithGapsAtZero<Blocks::kNoteMissing>(values + done, bars + n - 1, copy);
        int32_t at = 0;
        for (; bars - at >= kBlock; at += kBlock)
            blocks.template Of<kWideLanesRegisters>(copy, done + at, at);
        if (bars - at >= kBlock / 2)
            blocks.template Of<kWideLanesRegisters / 2>(copy, done + at, at);
        done += bars;
    }
    return done;
}

}  // namespace math_detail
