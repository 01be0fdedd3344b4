#include "plotmere/core/math/window_lanes_wide.h"

#include <immintrin.h>

#include <algorithm>
#include <limits>

#include "plotmere/core/math/lane_sets.h"
#include "plotmere/core/series/no_value.h"

namespace math_detail {

namespace {

// The AVX-512 target lets the compiler fuse a multiply and an add written
// apart into one rounding; the forms with the rounding spelt out are never
// fused, so each product and each sum rounds as the scalar ones do. (Their
// zero-masking forms, with every lane kept: the plain ones start from an
// undefined register the compiler warns about.)
constexpr int kWideLanesNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
constexpr __mmask8 kWideLanesAll = 0xFF;

// Registers of eight windows' sums in a block: sixteen spilled the sums and
// the eight values they share out of the unit's registers.
constexpr int32_t kWideLanesRegisters = 8;

// Values ahead of a block's to fetch while it sums.
constexpr int32_t kWideLanesAhead = 1024;

// Windows longer than this are left to the caller's loops: their weights sit
// in a table on the stack.
constexpr int32_t kWideLanesMaxWindow = 512;

// sum + weight * x, rounded after the product and after the sum.
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512d PlusWeighted(__m512d sum,
                                                                           double weight,
                                                                           __m512d x) {
    const __m512d term =
        _mm512_maskz_mul_round_pd(kWideLanesAll, _mm512_set1_pd(weight), x, kWideLanesNearest);
    return _mm512_maskz_add_round_pd(kWideLanesAll, sum, term, kWideLanesNearest);
}

// The weighted sums of kRegisters registers of eight windows each, register
// r holding the windows that begin at values[8r .. 8r + 7]. Each vector of
// eight values is read once (the missing ones set to +0, which adds nothing to
// a sum begun at +0) and its eight steps are added to every register whose
// windows it lies in: register r takes the eight values at 8q .. 8q + 7 as its
// terms 8(q - r) .. 8(q - r) + 7, so each register still adds its terms from
// the oldest on. weights[k] is k + 1.
template <int32_t kRegisters>
[[gnu::target("avx512f")]] void WeightedAveragesOfBlock(const double* values, int32_t n,
                                                        const double* weights, __m512d divisor,
                                                        double* out) {
    const __m512d none = _mm512_set1_pd(kNoValue);
    const int32_t groups = (n + 7) / 8;                      // of eight terms, the last maybe fewer
    const int32_t lastStart = 8 * (kRegisters - 1) + n - 1;  // of a vector a window uses
    __m512d sum[kRegisters];
#pragma GCC unroll 16
    for (int32_t r = 0; r < kRegisters; ++r) sum[r] = _mm512_setzero_pd();
    for (int32_t q = 0; q < kRegisters - 1 + groups; ++q) {
        // The sums leave the memory idle for long, so the machine does not
        // fetch ahead by itself: a line of values and of out some blocks ahead
        // for each line read. (A fetch past the end is dropped.)
        __builtin_prefetch(values + 8 * q + kWideLanesAhead);
        __builtin_prefetch(out + 8 * q + kWideLanesAhead, 1);
        __m512d v[8];
#pragma GCC unroll 8
        for (int32_t s = 0; s < 8; ++s) {
            if (8 * q + s > lastStart) {
                v[s] = _mm512_setzero_pd();
                continue;
            }
            const __m512d x = _mm512_loadu_pd(values + 8 * q + s);
            v[s] = _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(x, none, _CMP_NEQ_UQ), x);
        }
#pragma GCC unroll 16
        for (int32_t r = 0; r < kRegisters; ++r) {
            const int32_t group = q - r;
            if (group < 0 || group >= groups) continue;
            const double* w = weights + 8 * group;
            const int32_t terms = std::min(8, n - 8 * group);
            if (terms == 8) {
#pragma GCC unroll 8
                for (int32_t s = 0; s < 8; ++s) sum[r] = PlusWeighted(sum[r], w[s], v[s]);
            } else {
                for (int32_t s = 0; s < terms; ++s) sum[r] = PlusWeighted(sum[r], w[s], v[s]);
            }
        }
    }
#pragma GCC unroll 16
    for (int32_t r = 0; r < kRegisters; ++r) {
        _mm512_storeu_pd(out + 8 * r, _mm512_div_pd(sum[r], divisor));
        // A sum of +0 may be a window without a present value, which has no
        // average; a rare sum of present values can be +0 too.
        __mmask8 zero = _mm512_cmp_pd_mask(sum[r], _mm512_setzero_pd(), _CMP_EQ_OQ);
        for (; zero != 0; zero &= zero - 1) {
            const int32_t bar = 8 * r + __builtin_ctz(zero);
            const double* first = values + bar;
            if (std::all_of(first, first + n, [](double x) { return x == kNoValue; }))
                out[bar] = kNoValue;
        }
    }
}

[[gnu::target("avx512f")]] int32_t WeightedAveragesInWideLanes(const double* values, int32_t count,
                                                               int32_t n, double* out) {
    constexpr int32_t kBlock = 8 * kWideLanesRegisters;
    if (n > kWideLanesMaxWindow || count < kBlock / 2) return 0;
    double weights[kWideLanesMaxWindow + 8];
    for (int32_t k = 0; k < n; ++k) weights[k] = k + 1;
    const double n2 = static_cast<double>(n);
    const __m512d divisor = _mm512_set1_pd(n2 * (n2 + 1.0) * 0.5);
    int32_t done = 0;
    for (; count - done >= kBlock; done += kBlock)
        WeightedAveragesOfBlock<kWideLanesRegisters>(values + done, n, weights, divisor,
                                                     out + done);
    if (count - done >= kBlock / 2) {
        WeightedAveragesOfBlock<kWideLanesRegisters / 2>(values + done, n, weights, divisor,
                                                         out + done);
        done += kBlock / 2;
    }
    return done;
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
