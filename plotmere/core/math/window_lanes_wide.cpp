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

// Registers of eight windows in a block: enough sums side by side to keep the
// unit busy while each waits on its last addition, and few enough that a
// regression's two sums a window fit in the unit's registers.
constexpr int32_t kWideLanesRegisters = 8;

// Windows longer than this are left to the caller's loops: their weights sit
// in a table on the stack.
constexpr int32_t kWideLanesMaxWindow = 512;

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
[[gnu::target("avx512f")]] void CopyWithGapsAtZero(const double* values, int32_t count,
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
template <int32_t kRegisters, bool kPlain>
[[gnu::target("avx512f"), gnu::always_inline]] inline void SumsOfWideBlock(
    const double* values, int32_t n, const double* weights, __m512d* weighted, __m512d* plain) {
#pragma GCC unroll 16
    for (int32_t r = 0; r < kRegisters; ++r) weighted[r] = plain[r] = _mm512_setzero_pd();
    for (int32_t k = 0; k < n; ++k) {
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

// The averages of a block of kRegisters registers of windows, from a copy;
// values is where the copy came from.
template <int32_t kRegisters>
[[gnu::target("avx512f")]] void WeightedAveragesOfBlock(const double* copy, const double* values,
                                                        int32_t n, const double* weights,
                                                        __m512d divisor, double* out) {
    FetchAhead<kRegisters>(values, out);
    __m512d sum[kRegisters], unused[kRegisters];
    SumsOfWideBlock<kRegisters, false>(copy, n, weights, sum, unused);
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

// Runs blocks.Of<kRegisters>(copy, first, at) over whole blocks of
// kWideLanesRegisters registers (and a last half block), a stretch of
// kWideLanesChunk bars copied at a time; first is the block's first bar, at
// its place in the copy. Returns the bars done.
template <class Blocks>
[[gnu::target("avx512f")]] int32_t InWideBlocks(const double* values, int32_t count, int32_t n,
                                                const Blocks& blocks) {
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
                                            _mm512_set1_pd(divisor), out + first);
    }
};

[[gnu::target("avx512f")]] int32_t WeightedAveragesInWideLanes(const double* values, int32_t count,
                                                               int32_t n, double* out) {
    if (n > kWideLanesMaxWindow || count < 4 * kWideLanesRegisters) return 0;
    double weights[kWideLanesMaxWindow];
    for (int32_t k = 0; k < n; ++k) weights[k] = k + 1;
    const double n2 = static_cast<double>(n);
    return InWideBlocks(values, count, n,
                        WeightedAverageBlocks{values, n, weights, n2 * (n2 + 1.0) * 0.5, out});
}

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
    double weights[kWideLanesMaxWindow];
    for (int32_t k = 0; k < n; ++k) weights[k] = k + 1;
    return InWideBlocks(values, count, n, LinearFitBlocks{values, n, weights, line});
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

int32_t LinearFitsInEightLanes(const double* values, int32_t count, int32_t n, double* line) {
    return UsableLanes() == LaneSet::kEight ? LinearFitsInWideLanes(values, count, n, line) : 0;
}

int32_t AroonsOf(const double* high, const double* low, int32_t from, int32_t end, int32_t n,
                 double* up, double* down) {
    if (UsableLanes() != LaneSet::kEight) return 0;
    return AroonsInWideLanes(high, low, from, end, n, up, down);
}

}  // namespace math_detail
