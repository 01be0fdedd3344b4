#include "plotmere/core/math/change_lanes_wide.h"

#include <immintrin.h>

#include "plotmere/core/math/lane_sets.h"
#include "plotmere/core/math/present_lanes.h"
#include "plotmere/core/series/no_value.h"

namespace math_detail {

namespace {

// Output values ahead of a group's to fetch.
constexpr int32_t kChangesAhead = 1024;

// A missing value back takes the latest present one before it in its group,
// else the one carried from the groups before: the only thing a group hands
// on is its last lane, so the groups do not wait on each other for long.
template <bool kRate>
[[gnu::target("avx512f")]] int32_t ChangesInWideLanes(const double* back, const double* now,
                                                      int32_t count, double* out, double& carried) {
    const __m512d none = _mm512_set1_pd(kNoValue);
    const __m512d zero = _mm512_setzero_pd();
    const __m512d percent = _mm512_set1_pd(100.0);
    const __m512i lastLane = _mm512_set1_epi64(7);
    __m512d carry = _mm512_set1_pd(carried);
    int32_t done = 0;
    for (; count - done >= 8; done += 8) {
        // The loop waits on memory alone: asking for the output's lines some
        // groups ahead, for writing, has them owned before the stores come.
        // (A fetch past the end is dropped.)
        __builtin_prefetch(out + done + kChangesAhead, 1);
        const __m512d b = _mm512_loadu_pd(back + done);
        const __m512d old = FilledForward(b, _mm512_cmp_pd_mask(b, none, _CMP_NEQ_UQ), carry);
        carry = _mm512_maskz_permutexvar_pd(0xFF, lastLane, old);
        const __m512d x = _mm512_loadu_pd(now + done);
        __m512d change = _mm512_sub_pd(x, old);
        if constexpr (kRate)
            change = _mm512_mask_mov_pd(_mm512_mul_pd(_mm512_div_pd(change, old), percent),
                                        _mm512_cmp_pd_mask(old, zero, _CMP_EQ_OQ), zero);
        const __mmask8 both =
            _mm512_cmp_pd_mask(x, none, _CMP_NEQ_UQ) & _mm512_cmp_pd_mask(old, none, _CMP_NEQ_UQ);
        _mm512_storeu_pd(out + done, _mm512_mask_mov_pd(none, both, change));
    }
    carried = _mm512_cvtsd_f64(carry);
    return done;
}

}  // namespace

int32_t MomentumInEightLanes(const double* back, const double* now, int32_t count, double* out,
                             double& old) {
    return UsableLanes() == LaneSet::kEight ? ChangesInWideLanes<false>(back, now, count, out, old)
                                            : 0;
}

int32_t RateOfChangeInEightLanes(const double* back, const double* now, int32_t count, double* out,
                                 double& old) {
    return UsableLanes() == LaneSet::kEight ? ChangesInWideLanes<true>(back, now, count, out, old)
                                            : 0;
}

}  // namespace math_detail
