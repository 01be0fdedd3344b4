#include "plotmere/core/math/band_lanes.h"

#include <immintrin.h>

#include "plotmere/core/math/lane_sets.h"
#include "plotmere/core/series/no_value.h"

namespace math_detail {

namespace {

// Thirty-two bars in four registers of eight, each summing its squares in the
// order the one-bar sum adds them, without fused multiply-adds: the lanes give
// the one-bar bits. The unit has them, which is why the core is built with
// -ffp-contract=off (the band's width times the deviation, added to the mean).
constexpr int32_t kBandRegisters = 4;
constexpr int32_t kBandLanes = 8 * kBandRegisters;

[[gnu::target("avx512f")]] inline __mmask8 BandPresent(__m512d x) {
    return _mm512_cmp_pd_mask(x, _mm512_set1_pd(kNoValue), _CMP_NEQ_UQ);
}

[[gnu::target("avx512f")]] int32_t BandsInLanes(
    const double* values, int32_t count, int32_t n, const double* means, double k, double* upper,
    double* lower) {
    const __m512d freedom = _mm512_set1_pd(n - 1);
    const __m512d factor = _mm512_set1_pd(k);
    int32_t done = 0;
    for (; count - done >= kBandLanes; done += kBandLanes) {
        __m512d m[kBandRegisters], squares[kBandRegisters];
        __mmask8 written[kBandRegisters];
#pragma GCC unroll 4
        for (int32_t r = 0; r < kBandRegisters; ++r) {
            m[r] = _mm512_loadu_pd(means + done + 8 * r);
            const __m512d x = _mm512_loadu_pd(values + done + n - 1 + 8 * r);
            const __m512d d = _mm512_sub_pd(x, m[r]);
            squares[r] = _mm512_mul_pd(d, d);
            written[r] = BandPresent(m[r]) & BandPresent(x);
        }
        for (int32_t j = 0; j + 1 < n; ++j) {
#pragma GCC unroll 4
            for (int32_t r = 0; r < kBandRegisters; ++r) {
                const __m512d v = _mm512_loadu_pd(values + done + j + 8 * r);
                const __m512d d = _mm512_sub_pd(v, m[r]);
                squares[r] =
                    _mm512_mask_add_pd(squares[r], BandPresent(v), squares[r], _mm512_mul_pd(d, d));
            }
        }
#pragma GCC unroll 4
        for (int32_t r = 0; r < kBandRegisters; ++r) {
            const __m512d dev = _mm512_mul_pd(
                _mm512_maskz_sqrt_pd(0xFF, _mm512_div_pd(squares[r], freedom)), factor);
            _mm512_mask_storeu_pd(upper + done + 8 * r, written[r], _mm512_add_pd(m[r], dev));
            _mm512_mask_storeu_pd(lower + done + 8 * r, written[r], _mm512_sub_pd(m[r], dev));
        }
    }
    return done;
}

}  // namespace

int32_t BandsOf(const double* values, int32_t count, int32_t n, const double* means, double k,
                double* upper, double* lower) {
    return UsableLanes() == LaneSet::kEight ? BandsInLanes(values, count, n, means, k, upper, lower) : 0;
}

}  // namespace math_detail
