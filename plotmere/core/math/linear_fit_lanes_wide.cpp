#include "plotmere/core/math/linear_fit_lanes_wide.h"

#include <immintrin.h>

#include <algorithm>

#include "plotmere/core/math/lane_sets.h"
#include "plotmere/core/math/wide_window_sums.h"
#include "plotmere/core/series/no_value.h"

namespace math_detail {

namespace {

// What the positions of a block's windows sum to, window j in slot j: those
// of a full window less the missing values' ones. They are whole numbers, so
// any order of the additions gives the bits a fit adding the present ones
// gets. firstAt and lastAt are the positions (from 0) of the first and last
// present values, -1 in a window without one; latestFirst is the greatest
// firstAt.
struct alignas(64) FitWindowShapes {
    double points[8 * kWideLanesRegisters], sx[8 * kWideLanesRegisters],
        sxx[8 * kWideLanesRegisters], firstAt[8 * kWideLanesRegisters],
        lastAt[8 * kWideLanesRegisters];
    int32_t latestFirst;
};

// The shapes of the windows beginning at values[0 .. windows - 1], whose
// missing values sit at missing[0 .. missingCount - 1] - offset, in order.
[[gnu::target("avx512f")]] void FitShapesOf(const double* values, int32_t windows, int32_t n,
                                            const int32_t* missing, int32_t missingCount,
                                            int32_t offset, FitWindowShapes& shapes) {
    const double n2 = n;
    const __m512d points = _mm512_set1_pd(n2);
    const __m512d sx = _mm512_set1_pd(n2 * (n2 + 1.0) / 2.0);
    const __m512d sxx = _mm512_set1_pd(n2 * (n2 + 1.0) * (2.0 * n2 + 1.0) / 6.0);
    for (int32_t j = 0; j < windows; j += 8) {
        _mm512_store_pd(shapes.points + j, points);
        _mm512_store_pd(shapes.sx + j, sx);
        _mm512_store_pd(shapes.sxx + j, sxx);
        _mm512_store_pd(shapes.firstAt + j, _mm512_setzero_pd());
        _mm512_store_pd(shapes.lastAt + j, _mm512_set1_pd(n2 - 1.0));
    }
    shapes.latestFirst = 0;
    const auto present = [](double x) { return x != kNoValue; };
    for (int32_t i = 0; i < missingCount; ++i) {
        const int32_t m = missing[i] - offset;
        for (int32_t j = std::max(0, m - n + 1); j <= std::min(windows - 1, m); ++j) {
            const double position = m - j + 1;
            shapes.points[j] -= 1.0;
            shapes.sx[j] -= position;
            shapes.sxx[j] -= position * position;
        }
        if (m < windows) {
            const double* found = std::find_if(values + m, values + m + n, present);
            const int32_t at =
                found == values + m + n ? -1 : static_cast<int32_t>(found - values - m);
            shapes.firstAt[m] = at;
            shapes.latestFirst = std::max(shapes.latestFirst, at);
        }
        const int32_t endsAt = m - n + 1;  // the window whose last value this is
        if (endsAt >= 0 && endsAt < windows) {
            int32_t at = n - 1;
            while (at >= 0 && !present(values[endsAt + at])) --at;
            shapes.lastAt[endsAt] = at;
        }
    }
}

// The line ends of a block of kRegisters registers of windows from a copy,
// each computed as a fit of its window alone computes it, step by step;
// values is where the copy came from.
template <int32_t kRegisters>
[[gnu::target("avx512f")]] void LinearFitsOfBlock(const double* copy, const double* values,
                                                  const FitWindowShapes& shapes, int32_t n,
                                                  const double* weights, double* line) {
    FetchAhead<kRegisters>(values, line);
    __m512d sxy[kRegisters], sy[kRegisters];
    SumsOfWideBlock<kRegisters, true>(copy, n, weights, sxy, sy);
    const __m512d zero = _mm512_setzero_pd();
    const __m512d one = _mm512_set1_pd(1.0);
    __m512d v[kRegisters], slope[kRegisters], walkFrom[kRegisters];
    __mmask8 empty[kRegisters];
#pragma GCC unroll 16
    for (int32_t r = 0; r < kRegisters; ++r) {
        const __m512d firstAt = _mm512_load_pd(shapes.firstAt + 8 * r);
        const __m512d sx = _mm512_load_pd(shapes.sx + 8 * r);
        empty[r] = _mm512_cmp_pd_mask(firstAt, zero, _CMP_LT_OQ);
        // An empty window: a flat line at 0 through position 1.
        const __m512d points =
            _mm512_mask_mov_pd(_mm512_load_pd(shapes.points + 8 * r), empty[r], one);
        const __m512d numerator = WideSub(WideMul(sxy[r], points), WideMul(sy[r], sx));
        const __m512d denominator =
            WideSub(WideMul(_mm512_load_pd(shapes.sxx + 8 * r), points), WideMul(sx, sx));
        const __mmask8 sloped = _mm512_cmp_pd_mask(numerator, zero, _CMP_NEQ_UQ) &
                                _mm512_cmp_pd_mask(denominator, zero, _CMP_NEQ_UQ);
        slope[r] = _mm512_maskz_div_pd(sloped, numerator, denominator);
        const __m512d x0 = _mm512_mask_mov_pd(WideAdd(firstAt, one), empty[r], one);
        v[r] = WideAdd(
            WideSub(_mm512_div_pd(sy[r], points), _mm512_div_pd(WideMul(slope[r], sx), points)),
            WideMul(slope[r], x0));
        walkFrom[r] = _mm512_maskz_max_pd(kWideLanesAll, firstAt, zero);
    }
    // The steps along the line from each window's first present position:
    // after latestFirst every window takes them.
    int32_t k = 0;
    for (; k < std::min(shapes.latestFirst, n); ++k) {
        const __m512d at = _mm512_set1_pd(k);
#pragma GCC unroll 16
        for (int32_t r = 0; r < kRegisters; ++r) {
            const __mmask8 walking = _mm512_cmp_pd_mask(at, walkFrom[r], _CMP_GE_OQ);
            v[r] = _mm512_mask_add_round_pd(v[r], walking, v[r], slope[r], kWideLanesNearest);
        }
    }
    for (; k < n; ++k) {
#pragma GCC unroll 16
        for (int32_t r = 0; r < kRegisters; ++r) v[r] = WideAdd(v[r], slope[r]);
    }
    const __m512d length = _mm512_set1_pd(n);
#pragma GCC unroll 16
    for (int32_t r = 0; r < kRegisters; ++r) {
        // v has passed the window's end: back to its last present position.
        const __m512d back = WideSub(
            length,
            _mm512_maskz_max_pd(kWideLanesAll, _mm512_load_pd(shapes.lastAt + 8 * r), zero));
        const __m512d end = WideSub(v[r], WideMul(slope[r], back));
        _mm512_storeu_pd(line + 8 * r, _mm512_mask_mov_pd(end, empty[r], _mm512_set1_pd(kNoValue)));
    }
}

struct LinearFitBlocks {
    static constexpr bool kNoteMissing = true;
    const double* values;
    int32_t n;
    const double* weights;
    double* line;

    template <int32_t kRegisters>
    [[gnu::target("avx512f")]] void Of(const WideLanesCopy& copy, int32_t first, int32_t at) const {
        const int32_t* missing = copy.missing + copy.missingCount;
        const int32_t* from = std::lower_bound(copy.missing, missing, at);
        const int32_t* to = std::lower_bound(from, missing, at + 8 * kRegisters + n - 1);
        FitWindowShapes shapes;
        FitShapesOf(values + first, 8 * kRegisters, n, from, static_cast<int32_t>(to - from), at,
                    shapes);
        LinearFitsOfBlock<kRegisters>(copy.values + at, values + first, shapes, n, weights,
                                      line + first);
    }
};

[[gnu::target("avx512f")]] int32_t LinearFitsInWideLanes(const double* values, int32_t count,
                                                         int32_t n, double* line) {
    if (n > kWideLanesMaxWindow || count < 4 * kWideLanesRegisters) return 0;
    const WideWindowWeights weights(n);
    return InWideBlocks(values, count, n, LinearFitBlocks{values, n, weights.at, line});
}

}  // namespace

int32_t LinearFitsInEightLanes(const double* values, int32_t count, int32_t n, double* line) {
    return UsableLanes() == LaneSet::kEight ? LinearFitsInWideLanes(values, count, n, line) : 0;
}

}  // namespace math_detail
