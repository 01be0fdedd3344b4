#pragma once

#include <immintrin.h>

#include <array>
#include <cstdint>

#include "plotmere/core/series/no_value.h"

// Moving present values between their bars and a row of them alone, eight
// doubles a register (the AVX-512 unit): pressing them together, and spreading
// a row's values back over the bars, a missing bar taking the one before.

namespace math_detail {

// Copies the present ones of count values to present, in order, and returns
// their number. Writes up to seven slots past them.
[[gnu::target("avx512f")]] inline int32_t CompactPresent(const double* values, int32_t count,
                                                         double* present) {
    const __m512d none = _mm512_set1_pd(kNoValue);
    int32_t held = 0;
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m512d x = _mm512_loadu_pd(values + i);
        const __mmask8 kept = _mm512_cmp_pd_mask(x, none, _CMP_NEQ_UQ);
        _mm512_storeu_pd(present + held, _mm512_maskz_compress_pd(kept, x));
        held += __builtin_popcount(kept);
    }
    for (; i < count; ++i) {
        present[held] = values[i];
        held += values[i] != kNoValue;
    }
    return held;
}

// For each set of present lanes (bit j for lane j), the lane each of eight
// lanes takes its value from, a byte a lane: itself when present, else the
// nearest present lane below it, else 8 (the first lane of the value carried
// in from the group before).
inline constexpr std::array<uint64_t, 256> kFillLanesSource = [] {
    std::array<uint64_t, 256> sources{};
    for (uint32_t present = 0; present < 256; ++present) {
        uint64_t source = 8;
        for (uint32_t lane = 0; lane < 8; ++lane) {
            if ((present >> lane) & 1) source = lane;
            sources[present] |= source << (8 * lane);
        }
    }
    return sources;
}();

// v with each lane not in present holding the latest present lane's value
// before it, or carried's first lane where there is none: a missing value
// takes the one before it without a branch or a chain of shifts.
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512d FilledForward(__m512d v,
                                                                            __mmask8 present,
                                                                            __m512d carried) {
    // (The zero-masking form, every lane kept: the plain one starts from an
    // undefined register the compiler warns about.)
    const __m512i source = _mm512_maskz_cvtepu8_epi64(
        0xFF, _mm_cvtsi64_si128(static_cast<long long>(kFillLanesSource[present])));
    return _mm512_permutex2var_pd(v, source, carried);
}

}  // namespace math_detail
