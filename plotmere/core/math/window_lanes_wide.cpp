#include "plotmere/core/math/window_lanes_wide.h"

#include <immintrin.h>

#include <algorithm>
#include <limits>

#include "plotmere/core/math/lane_sets.h"
#include "plotmere/core/math/wide_window_sums.h"
#include "plotmere/core/series/no_value.h"

namespace math_detail {

namespace {

// The averages of a block of kRegisters registers of windows, from a copy;
// values is where the copy came from.
template <int32_t kRegisters>
[[gnu::target("avx512f")]] void WeightedAveragesOfBlock(const double* copy, const double* values,
                                                        int32_t n, const double* weights,
                                                        __m512d divisor, __m512d reciprocal,
                                                        double* out) {
    FetchAhead<kRegisters>(values, out);
    __m512d sum[kRegisters], unused[kRegisters];
    SumsOfWideBlock<kRegisters, false>(copy, n, weights, sum, unused);
#pragma GCC unroll 16
    for (int32_t r = 0; r < kRegisters; ++r) {
        _mm512_storeu_pd(out + 8 * r, WideDivide(sum[r], divisor, reciprocal));
        // A zero sum may be a window without a present value, which has no
        // average; a rare sum of present values is zero too, +0 as the scalar
        // sum leaves it.
        __mmask8 zero = _mm512_cmp_pd_mask(sum[r], _mm512_setzero_pd(), _CMP_EQ_OQ);
        for (; zero != 0; zero &= zero - 1) {
            const int32_t bar = 8 * r + __builtin_ctz(zero);
            const double* first = values + bar;
            const bool empty =
                std::all_of(first, first + n, [](double x) { return x == kNoValue; });
            out[bar] = empty ? kNoValue : 0.0;
        }
    }
}

struct WeightedAverageBlocks {
    static constexpr bool kNoteMissing = false;
    const double* values;
    int32_t n;
    const double* weights;
    double divisor;
    double* out;

    template <int32_t kRegisters>
    [[gnu::target("avx512f")]] void Of(const WideLanesCopy& copy, int32_t first, int32_t at) const {
        WeightedAveragesOfBlock<kRegisters>(copy.values + at, values + first, n, weights,
                                            _mm512_set1_pd(divisor), _mm512_set1_pd(1.0 / divisor),
                                            out + first);
    }
};

[[gnu::target("avx512f")]] int32_t WeightedAveragesInWideLanes(const double* values, int32_t count,
                                                               int32_t n, double* out) {
    if (n > kWideLanesMaxWindow || count < 4 * kWideLanesRegisters) return 0;
    const WideWindowWeights weights(n);
    const double n2 = static_cast<double>(n);
    return InWideBlocks(values, count, n,
                        WeightedAverageBlocks{values, n, weights.at, n2 * (n2 + 1.0) * 0.5, out});
}

// The search for the extremes of kRegisters registers of eight windows. The
// highest starts at -inf and a present value takes its place when above it
// (the lowest likewise from +inf): with no present value that is not a number
// or that infinity, the first present value of a window always takes it, as it
// does in the scalar search, and a later one only when it beats it. place
// holds the value's position in its window from 1, 0 while none was found.
template <int32_t kRegisters, int kBeats>
struct AroonWideExtremes {
    __m512d value[kRegisters];
    __m512d place[kRegisters];

    [[gnu::target("avx512f")]] explicit AroonWideExtremes(double start) {
        for (int32_t r = 0; r < kRegisters; ++r) {
            value[r] = _mm512_set1_pd(start);
            place[r] = _mm512_setzero_pd();
        }
    }

    [[gnu::target("avx512f"), gnu::always_inline]] inline void Take(const double* x, __m512d at) {
        const __m512d none = _mm512_set1_pd(kNoValue);
        for (int32_t r = 0; r < kRegisters; ++r) {
            const __m512d v = _mm512_loadu_pd(x + 8 * r);
            const __mmask8 present = _mm512_cmp_pd_mask(v, none, _CMP_NEQ_UQ);
            const __mmask8 take = _mm512_mask_cmp_pd_mask(present, v, value[r], kBeats);
            value[r] = _mm512_mask_mov_pd(value[r], take, v);
            place[r] = _mm512_mask_mov_pd(place[r], take, at);
        }
    }

    // 100 * place / n where a value was found; the other slots keep theirs.
    [[gnu::target("avx512f"), gnu::always_inline]] inline void Put(__m512d n, double* out) const {
        for (int32_t r = 0; r < kRegisters; ++r) {
            const __mmask8 found = _mm512_cmp_pd_mask(place[r], _mm512_setzero_pd(), _CMP_NEQ_UQ);
            const __m512d aroon = _mm512_mul_pd(_mm512_div_pd(place[r], n), _mm512_set1_pd(100.0));
            _mm512_mask_storeu_pd(out + 8 * r, found, aroon);
        }
    }
};

constexpr double kAroonInfinity = std::numeric_limits<double>::infinity();

// Whether count values at x hold none that is not a number and no high at
// -inf (low at +inf): the values the searches above cannot start from.
[[gnu::target("avx512f")]] bool AroonSearchable(const double* high, const double* low,
                                                int32_t count) {
    int32_t j = 0;
    __mmask8 bad = 0;
    for (; j + 8 <= count; j += 8) {
        bad |= _mm512_cmp_pd_mask(_mm512_loadu_pd(high + j), _mm512_set1_pd(-kAroonInfinity),
                                  _CMP_NGT_UQ) |
               _mm512_cmp_pd_mask(_mm512_loadu_pd(low + j), _mm512_set1_pd(kAroonInfinity),
                                  _CMP_NLT_UQ);
    }
    for (; j < count; ++j) bad |= !(high[j] > -kAroonInfinity) || !(low[j] < kAroonInfinity);
    return bad == 0;
}

// Two registers a series: the search's steps wait on the comparison before
// them, so four independent searches keep the unit busy.
constexpr int32_t kAroonRegisters = 2;
constexpr int32_t kAroonBars = 8 * kAroonRegisters;

[[gnu::target("avx512f")]] int32_t AroonsInWideLanes(const double* high, const double* low,
                                                     int32_t from, int32_t end, int32_t n,
                                                     double* up, double* down) {
    const __m512d length = _mm512_set1_pd(n);
    const __m512d one = _mm512_set1_pd(1.0);
    // Each block checks the bars it adds to the windows before it uses them.
    if (!AroonSearchable(high + from - n + 1, low + from - n + 1, n - 1)) return 0;
    int32_t i = from;
    for (; end - i >= kAroonBars && AroonSearchable(high + i, low + i, kAroonBars);
         i += kAroonBars) {
        AroonWideExtremes<kAroonRegisters, _CMP_GT_OQ> highest(-kAroonInfinity);
        AroonWideExtremes<kAroonRegisters, _CMP_LT_OQ> lowest(kAroonInfinity);
        const int32_t first = i - n + 1;
        __m512d at = one;
        for (int32_t k = 0; k < n; ++k, at = _mm512_add_pd(at, one)) {
            highest.Take(high + first + k, at);
            lowest.Take(low + first + k, at);
        }
        highest.Put(length, up + i);
        lowest.Put(length, down + i);
    }
    return i - from;
}

}  // namespace

int32_t WeightedAveragesInEightLanes(const double* values, int32_t count, int32_t n, double* out) {
    return UsableLanes() == LaneSet::kEight ? WeightedAveragesInWideLanes(values, count, n, out)
                                            : 0;
}

int32_t AroonsOf(const double* high, const double* low, int32_t from, int32_t end, int32_t n,
                 double* up, double* down) {
    if (UsableLanes() != LaneSet::kEight) return 0;
    return AroonsInWideLanes(high, low, from, end, n, up, down);
}

}  // namespace math_detail
