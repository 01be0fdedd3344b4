#include "plotmere/core/math/window_lanes.h"

#include <immintrin.h>

#include <algorithm>
#include <limits>

#include "plotmere/core/math/change_lanes_wide.h"
#include "plotmere/core/math/lane_sets.h"
#include "plotmere/core/math/linear_fit_lanes_wide.h"
#include "plotmere/core/math/window_lanes_wide.h"
#include "plotmere/core/series/no_value.h"

namespace math_detail {

namespace {

// Thirty-two bars side by side, in eight registers of four: enough independent
// sums to keep the adders busy while each waits for its last addition. Only
// the AVX2 unit is used, never fused multiply-adds: a * b + c rounds twice, as
// the scalar sums round, so the lanes give the scalar sums' bits.
constexpr int32_t kLanes = 32;
constexpr int32_t kRegisters = kLanes / 4;

bool HaveLanes() {
    return UsableLanes() >= LaneSet::kFour;
}

// All ones where x is present (x != kNoValue, as the scalar test compares).
[[gnu::target("avx2")]] inline __m256d Present(__m256d x) {
    return _mm256_cmp_pd(x, _mm256_set1_pd(kNoValue), _CMP_NEQ_UQ);
}

// Windows longer than this are summed by the caller's loop: the lanes read a
// copy of the values on the stack.
constexpr int32_t kMaxWindow = 512;
// Bars a copy covers.
constexpr int32_t kChunk = 256;

// Follows the latest present value along a copy and notes the bars whose
// windows of n hold none.
struct EmptyWindows {
    int32_t n;
    int32_t* bars;
    int32_t count = 0;
    int32_t lastPresent;

    void Value(int32_t j, bool present) {
        if (present) lastPresent = j;
        if (j >= n - 1 && j - lastPresent >= n) bars[count++] = j - n + 1;
    }
};

// The values of bars first .. first + count - 1 with the missing ones set to +0
// (adding 0 * w leaves a sum as it was, see the header), so the lanes need no
// test of their own; empty receives the bars whose windows of n hold no
// present value, relative to first, and the function returns their number.
[[gnu::target("avx2")]] int32_t CopyPresent(const double* values, int32_t count, int32_t n,
                                            double* copy, int32_t* empty) {
    EmptyWindows windows{n, empty, 0, -n};
    int32_t j = 0;
    for (; j + 4 <= count; j += 4) {
        const __m256d x = _mm256_loadu_pd(values + j);
        const __m256d present = Present(x);
        _mm256_storeu_pd(copy + j, _mm256_and_pd(present, x));
        const int bits = _mm256_movemask_pd(present);
        if (bits == 0xF) {
            windows.lastPresent = j + 3;
            continue;
        }
        for (int32_t i = 0; i < 4; ++i) windows.Value(j + i, (bits >> i) & 1);
    }
    for (; j < count; ++j) {
        const bool present = values[j] != kNoValue;
        copy[j] = present ? values[j] : 0.0;
        windows.Value(j, present);
    }
    return windows.count;
}

// Bars 0 .. count - 1 (a multiple of kLanes) of a copy made by CopyPresent.
[[gnu::target("avx2")]] void WeightedSumsInLanes(const double* copy, int32_t count, int32_t n,
                                            double denominator, double* out) {
    const __m256d divisor = _mm256_set1_pd(denominator);
    for (int32_t done = 0; done < count; done += kLanes) {
        __m256d numerator[kRegisters];
#pragma GCC unroll 8
        for (int32_t r = 0; r < kRegisters; ++r) numerator[r] = _mm256_setzero_pd();
        double weight = 1.0;
        for (int32_t k = 0; k < n; ++k, weight += 1.0) {
            const __m256d w = _mm256_set1_pd(weight);
#pragma GCC unroll 8
            for (int32_t r = 0; r < kRegisters; ++r) {
                const __m256d x = _mm256_loadu_pd(copy + done + k + 4 * r);
                numerator[r] = _mm256_add_pd(numerator[r], _mm256_mul_pd(w, x));
            }
        }
#pragma GCC unroll 8
        for (int32_t r = 0; r < kRegisters; ++r)
            _mm256_storeu_pd(out + done + 4 * r, _mm256_div_pd(numerator[r], divisor));
    }
}

int32_t WeightedAveragesInLanes(const double* values, int32_t count, int32_t n, double* out) {
    if (n > kMaxWindow) return 0;
    const double n2 = static_cast<double>(n);
    const double denominator = n2 * (n2 + 1.0) * 0.5;
    double copy[kChunk + kMaxWindow];
    int32_t empty[kChunk];
    int32_t done = 0;
    while (count - done >= kLanes) {
        const int32_t bars = std::min(count - done, kChunk) / kLanes * kLanes;
        const int32_t emptyCount = CopyPresent(values + done, bars + n - 1, n, copy, empty);
        WeightedSumsInLanes(copy, bars, n, denominator, out + done);
        for (int32_t e = 0; e < emptyCount; ++e) out[done + empty[e]] = kNoValue;
        done += bars;
    }
    return done;
}

[[gnu::target("avx2")]] int32_t DeviationsInLanes(const double* values, int32_t count, int32_t n,
                                                  const double* means, double k, double* out) {
    const __m256d freedom = _mm256_set1_pd(n - 1);
    const __m256d factor = _mm256_set1_pd(k);
    int32_t done = 0;
    for (; count - done >= kLanes; done += kLanes) {
        __m256d m[kRegisters], squares[kRegisters];
#pragma GCC unroll 8
        for (int32_t r = 0; r < kRegisters; ++r) {
            m[r] = _mm256_loadu_pd(means + done + 4 * r);
            const __m256d d =
                _mm256_sub_pd(_mm256_loadu_pd(values + done + n - 1 + 4 * r), m[r]);
            squares[r] = _mm256_mul_pd(d, d);
        }
        for (int32_t k = 0; k + 1 < n; ++k) {
    #pragma GCC unroll 8
        for (int32_t r = 0; r < kRegisters; ++r) {
                const __m256d x = _mm256_loadu_pd(values + done + k + 4 * r);
                const __m256d d = _mm256_sub_pd(x, m[r]);
                squares[r] =
                    _mm256_add_pd(squares[r], _mm256_and_pd(Present(x), _mm256_mul_pd(d, d)));
            }
        }
#pragma GCC unroll 8
        for (int32_t r = 0; r < kRegisters; ++r) {
            const __m256d deviation = _mm256_sqrt_pd(_mm256_div_pd(squares[r], freedom));
            _mm256_storeu_pd(out + done + 4 * r, _mm256_mul_pd(deviation, factor));
        }
    }
    return done;
}

[[gnu::target("avx2")]] int32_t SampleDeviationsInLanes(const double* values, int32_t count,
                                                        int32_t n, double* out) {
    const __m256d size = _mm256_set1_pd(n);
    const __m256d freedom = _mm256_set1_pd(n - 1);
    int32_t done = 0;
    for (; count - done >= kLanes; done += kLanes) {
        __m256d sum[kRegisters], squares[kRegisters];
#pragma GCC unroll 8
        for (int32_t r = 0; r < kRegisters; ++r) sum[r] = squares[r] = _mm256_setzero_pd();
        for (int32_t k = n - 1; k >= 0; --k) {
#pragma GCC unroll 8
            for (int32_t r = 0; r < kRegisters; ++r)
                sum[r] = _mm256_add_pd(sum[r], _mm256_loadu_pd(values + done + k + 4 * r));
        }
#pragma GCC unroll 8
        for (int32_t r = 0; r < kRegisters; ++r) sum[r] = _mm256_div_pd(sum[r], size);
        for (int32_t k = 0; k < n; ++k) {
#pragma GCC unroll 8
            for (int32_t r = 0; r < kRegisters; ++r) {
                const __m256d d =
                    _mm256_sub_pd(_mm256_loadu_pd(values + done + k + 4 * r), sum[r]);
                squares[r] = _mm256_add_pd(squares[r], _mm256_mul_pd(d, d));
            }
        }
#pragma GCC unroll 8
        for (int32_t r = 0; r < kRegisters; ++r)
            _mm256_storeu_pd(out + done + 4 * r,
                             _mm256_sqrt_pd(_mm256_div_pd(squares[r], freedom)));
    }
    return done;
}

constexpr int32_t kFitRegisters = 2;
constexpr int32_t kFitLanes = 4 * kFitRegisters;

// The sums of a window with every value present, the same in every window:
// the count, the positions and their squares, added up as a fit adds them.
struct FullWindowSums {
    double points = 0.0, sx = 0.0, sxx = 0.0;

    explicit FullWindowSums(int32_t n) {
        for (int32_t k = 0; k < n; ++k) {
            const double x = k + 1;
            points += 1.0;
            sx += x;
            sxx += x * x;
        }
    }
};

[[gnu::target("avx2")]] inline bool AnyMissing(const double* values, int32_t count) {
    __m256d missing = _mm256_setzero_pd();
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
        missing = _mm256_or_pd(missing, _mm256_cmp_pd(_mm256_loadu_pd(values + i),
                                                      _mm256_set1_pd(kNoValue), _CMP_EQ_OQ));
    bool any = _mm256_movemask_pd(missing) != 0;
    for (; i < count; ++i) any |= values[i] == kNoValue;
    return any;
}

// Eight windows: each keeps seven sums of its own. Without gaps (kGaps
// false) the count and the positions' sums are those of a full window, every
// window begins its steps at position 1 and ends them at n.
template <bool kError, bool kGaps>
[[gnu::target("avx2")]] void FitEightLines(const double* values, int32_t n,
                                           const FullWindowSums& full, double* line,
                                           double* error) {
    const __m256d zero = _mm256_setzero_pd();
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d none = _mm256_set1_pd(kNoValue);
    __m256d points[kFitRegisters], sx[kFitRegisters], sy[kFitRegisters], sxx[kFitRegisters],
        sxy[kFitRegisters], firstAt[kFitRegisters], lastAt[kFitRegisters];
    for (int32_t r = 0; r < kFitRegisters; ++r) {
        points[r] = _mm256_set1_pd(kGaps ? 0.0 : full.points);
        sx[r] = _mm256_set1_pd(kGaps ? 0.0 : full.sx);
        sxx[r] = _mm256_set1_pd(kGaps ? 0.0 : full.sxx);
        sy[r] = sxy[r] = zero;
        firstAt[r] = _mm256_set1_pd(kGaps ? -1.0 : 0.0);
        lastAt[r] = _mm256_set1_pd(kGaps ? -1.0 : n - 1);
    }
    for (int32_t k = 0; k < n; ++k) {
        const double position = k + 1;
        const __m256d x = _mm256_set1_pd(position);
        for (int32_t r = 0; r < kFitRegisters; ++r) {
            const __m256d y = _mm256_loadu_pd(values + k + 4 * r);
            if constexpr (kGaps) {
                const __m256d present = Present(y);
                const __m256d at = _mm256_set1_pd(k);
                points[r] = _mm256_add_pd(points[r], _mm256_and_pd(present, one));
                sx[r] = _mm256_add_pd(sx[r], _mm256_and_pd(present, x));
                sy[r] = _mm256_add_pd(sy[r], _mm256_and_pd(present, y));
                sxx[r] = _mm256_add_pd(sxx[r],
                                       _mm256_and_pd(present, _mm256_set1_pd(position * position)));
                sxy[r] = _mm256_add_pd(sxy[r], _mm256_and_pd(present, _mm256_mul_pd(x, y)));
                const __m256d first =
                    _mm256_and_pd(present, _mm256_cmp_pd(firstAt[r], zero, _CMP_LT_OQ));
                firstAt[r] = _mm256_blendv_pd(firstAt[r], at, first);
                lastAt[r] = _mm256_blendv_pd(lastAt[r], at, present);
            } else {
                sy[r] = _mm256_add_pd(sy[r], y);
                sxy[r] = _mm256_add_pd(sxy[r], _mm256_mul_pd(x, y));
            }
        }
    }
    __m256d v[kFitRegisters], slope[kFitRegisters], walkFrom[kFitRegisters],
        empty[kFitRegisters];
    for (int32_t r = 0; r < kFitRegisters; ++r) {
        empty[r] = _mm256_cmp_pd(firstAt[r], zero, _CMP_LT_OQ);
        // An empty window: a flat line at 0 through position 1.
        points[r] = _mm256_blendv_pd(points[r], one, empty[r]);
        const __m256d numerator =
            _mm256_sub_pd(_mm256_mul_pd(sxy[r], points[r]), _mm256_mul_pd(sy[r], sx[r]));
        const __m256d denominator =
            _mm256_sub_pd(_mm256_mul_pd(sxx[r], points[r]), _mm256_mul_pd(sx[r], sx[r]));
        const __m256d flat = _mm256_or_pd(_mm256_cmp_pd(numerator, zero, _CMP_EQ_OQ),
                                          _mm256_cmp_pd(denominator, zero, _CMP_EQ_OQ));
        slope[r] = _mm256_blendv_pd(_mm256_div_pd(numerator, denominator), zero, flat);
        const __m256d x0 = _mm256_blendv_pd(_mm256_add_pd(firstAt[r], one), one, empty[r]);
        v[r] = _mm256_add_pd(
            _mm256_sub_pd(_mm256_div_pd(sy[r], points[r]),
                          _mm256_div_pd(_mm256_mul_pd(slope[r], sx[r]), points[r])),
            _mm256_mul_pd(slope[r], x0));
        walkFrom[r] = _mm256_max_pd(firstAt[r], zero);
    }
    __m256d residuals[kFitRegisters] = {};
    for (int32_t k = 0; k < n; ++k) {
        const __m256d at = _mm256_set1_pd(k);
        for (int32_t r = 0; r < kFitRegisters; ++r) {
            const __m256d walking =
                kGaps ? _mm256_cmp_pd(at, walkFrom[r], _CMP_GE_OQ) : _mm256_cmp_pd(at, at, _CMP_EQ_OQ);
            if constexpr (kError) {
                const __m256d y = _mm256_loadu_pd(values + k + 4 * r);
                const __m256d d = _mm256_sub_pd(y, v[r]);
                __m256d square = _mm256_mul_pd(d, d);
                if constexpr (kGaps) square = _mm256_and_pd(_mm256_and_pd(walking, Present(y)), square);
                residuals[r] = _mm256_add_pd(residuals[r], square);
            }
            const __m256d stepped = _mm256_add_pd(v[r], slope[r]);
            v[r] = kGaps ? _mm256_blendv_pd(v[r], stepped, walking) : stepped;
        }
    }
    const __m256d length = _mm256_set1_pd(n);
    for (int32_t r = 0; r < kFitRegisters; ++r) {
        // v has passed the window's end: back to its last present position.
        const __m256d back = _mm256_sub_pd(length, _mm256_max_pd(lastAt[r], zero));
        const __m256d end = _mm256_sub_pd(v[r], _mm256_mul_pd(slope[r], back));
        _mm256_storeu_pd(line + 4 * r, _mm256_blendv_pd(end, none, empty[r]));
        if constexpr (kError) {
            const __m256d spread = _mm256_cmp_pd(points[r], one, _CMP_GT_OQ);
            __m256d e = _mm256_blendv_pd(
                residuals[r], _mm256_div_pd(residuals[r], _mm256_sub_pd(points[r], one)), spread);
            e = _mm256_blendv_pd(_mm256_sqrt_pd(e), zero, _mm256_cmp_pd(e, zero, _CMP_EQ_OQ));
            _mm256_storeu_pd(error + 4 * r, _mm256_blendv_pd(e, none, empty[r]));
        }
    }
}

template <bool kError>
[[gnu::target("avx2")]] int32_t LinearFitsInLanes(const double* values, int32_t count, int32_t n,
                                                  double* line, double* error) {
    const FullWindowSums full(n);
    int32_t done = 0;
    for (; count - done >= kFitLanes; done += kFitLanes) {
        double* errors = kError ? error + done : nullptr;
        if (AnyMissing(values + done, kFitLanes + n - 1))
            FitEightLines<kError, true>(values + done, n, full, line + done, errors);
        else
            FitEightLines<kError, false>(values + done, n, full, line + done, errors);
    }
    return done;
}

// Copies count values with each missing one set to fill; false when a value
// is not a number (a search that began at one would keep it; a maximum would
// pass it by).
[[gnu::target("avx2")]] bool CopyFilled(const double* values, int32_t count, double fill,
                                        double* copy) {
    const __m256d with = _mm256_set1_pd(fill);
    __m256d nan = _mm256_setzero_pd();
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m256d x = _mm256_loadu_pd(values + i);
        nan = _mm256_or_pd(nan, _mm256_cmp_pd(x, x, _CMP_UNORD_Q));
        _mm256_storeu_pd(copy + i, _mm256_blendv_pd(with, x, Present(x)));
    }
    bool any = _mm256_movemask_pd(nan) != 0;
    for (; i < count; ++i) {
        any |= values[i] != values[i];
        copy[i] = values[i] == kNoValue ? fill : values[i];
    }
    return !any;
}

// With the missing values at -inf (+inf for the lows) and no value that is not
// a number, max(x, m) is x > m ? x : m, the step of the search: a later value
// takes the place only when above. A window with no present value ends at
// -inf, which the bar's own high always keeps.
[[gnu::target("avx2")]] int32_t RangesInLanes(const double* high, const double* low,
                                              int32_t count, int32_t n, double* highest,
                                              double* lowest) {
    if (n > kMaxWindow || count > kChunk) return 0;
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    double highs[kChunk + kMaxWindow], lows[kChunk + kMaxWindow];
    const int32_t span = count + n - 1;
    if (!CopyFilled(high - (n - 1), span, -kInfinity, highs) ||
        !CopyFilled(low - (n - 1), span, kInfinity, lows))
        return 0;
    constexpr int32_t kRangeRegisters = 2;
    int32_t done = 0;
    for (; count - done >= 4 * kRangeRegisters; done += 4 * kRangeRegisters) {
        __m256d hi[kRangeRegisters], lo[kRangeRegisters];
        for (int32_t r = 0; r < kRangeRegisters; ++r) {
            hi[r] = _mm256_set1_pd(-kInfinity);
            lo[r] = _mm256_set1_pd(kInfinity);
        }
        // _mm256_max_pd(a, b) is a > b ? a : b: a later value of the window
        // replaces the highest only when above it, and the window's highest
        // replaces the bar's own high only when above that.
        for (int32_t k = 0; k + 1 < n; ++k) {
            for (int32_t r = 0; r < kRangeRegisters; ++r) {
                hi[r] = _mm256_max_pd(_mm256_loadu_pd(highs + done + k + 4 * r), hi[r]);
                lo[r] = _mm256_min_pd(_mm256_loadu_pd(lows + done + k + 4 * r), lo[r]);
            }
        }
        for (int32_t r = 0; r < kRangeRegisters; ++r) {
            const __m256d h = _mm256_loadu_pd(highs + done + n - 1 + 4 * r);
            const __m256d l = _mm256_loadu_pd(lows + done + n - 1 + 4 * r);
            _mm256_storeu_pd(highest + done + 4 * r, _mm256_max_pd(hi[r], h));
            _mm256_storeu_pd(lowest + done + 4 * r, _mm256_min_pd(lo[r], l));
        }
    }
    return done;
}

// Lanes where high, low and close are all present: the bars a stochastic writes.
[[gnu::target("avx2")]] inline __m256i Written(const double* high, const double* low,
                                               const double* close) {
    return _mm256_castpd_si256(
        _mm256_and_pd(_mm256_and_pd(Present(_mm256_loadu_pd(high)), Present(_mm256_loadu_pd(low))),
                      Present(_mm256_loadu_pd(close))));
}

// The means of values[i - n + 1 .. i] for the bars i of 0 .. done - 1 where
// high, low and close are present (done a multiple of four).
[[gnu::target("avx2")]] void WrittenMeans(const double* values, int32_t n, int32_t done,
                                          const double* high, const double* low,
                                          const double* close, double* out) {
    const __m256d none = _mm256_set1_pd(kNoValue);
    const __m256d divisor = _mm256_set1_pd(n);
    for (int32_t i = 0; i < done; i += 4) {
        __m256d sum = _mm256_setzero_pd();
        __m256d missing = _mm256_setzero_pd();
        for (int32_t back = 0; back < n; ++back) {
            const __m256d x = _mm256_loadu_pd(values + i - back);
            sum = _mm256_add_pd(sum, x);
            missing = _mm256_or_pd(missing, _mm256_cmp_pd(x, none, _CMP_EQ_OQ));
        }
        _mm256_maskstore_pd(out + i, Written(high + i, low + i, close + i),
                            _mm256_blendv_pd(_mm256_div_pd(sum, divisor), none, missing));
    }
}

// Each pass covers every bar before the next reads it: d reads the k just
// written, slow the d, as the bar-by-bar order has it.
[[gnu::target("avx2")]] int32_t StochasticsInLanes(const double* high, const double* low,
                                                   const double* close, const double* highest,
                                                   const double* lowest, int32_t count, int32_t dN,
                                                   int32_t slowN, double* k, double* d,
                                                   double* slow) {
    const int32_t done = count / 4 * 4;
    const __m256d hundred = _mm256_set1_pd(100.0);
    for (int32_t i = 0; i < done; i += 4) {
        const __m256d h = _mm256_loadu_pd(highest + i), l = _mm256_loadu_pd(lowest + i);
        const __m256d c = _mm256_loadu_pd(close + i);
        const __m256d placed =
            _mm256_mul_pd(_mm256_div_pd(_mm256_sub_pd(c, l), _mm256_sub_pd(h, l)), hundred);
        const __m256d value = _mm256_blendv_pd(placed, hundred, _mm256_cmp_pd(h, l, _CMP_EQ_OQ));
        _mm256_maskstore_pd(k + i, Written(high + i, low + i, close + i), value);
    }
    WrittenMeans(k, dN, done, high, low, close, d);
    WrittenMeans(d, slowN, done, high, low, close, slow);
    return done;
}

// Lane j of v moved to lane j + 1, lane 0 taking from's.
[[gnu::target("avx2")]] inline __m256d ShiftedUp(__m256d v, __m256d from) {
    return _mm256_blend_pd(_mm256_permute4x64_pd(v, 0b10010000), from, 0b0001);
}

// Four bars at a time. A group with a value back missing takes for it the
// latest present one before it in the group, else the carried one.
template <bool kRate>
[[gnu::target("avx2")]] int32_t ChangesInLanes(const double* back, const double* now,
                                               int32_t count, double* out, double& carried) {
    const __m256d none = _mm256_set1_pd(kNoValue);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d percent = _mm256_set1_pd(100.0);
    __m256d carry = _mm256_set1_pd(carried);
    int32_t done = 0;
    for (; count - done >= 4; done += 4) {
        __m256d old = _mm256_loadu_pd(back + done);
        const __m256d present = Present(old);
        if (_mm256_movemask_pd(present) != 0xF) {
            // Each lane from itself, else the lane before, else two before
            // (which has by then taken from three before or the carry).
            old = _mm256_blendv_pd(carry, old, present);
            old = _mm256_blendv_pd(ShiftedUp(old, carry), old, present);
            const __m256d found = _mm256_or_pd(present, ShiftedUp(present, zero));
            old = _mm256_blendv_pd(ShiftedUp(ShiftedUp(old, carry), carry), old, found);
        }
        carry = _mm256_permute4x64_pd(old, 0b11111111);
        const __m256d x = _mm256_loadu_pd(now + done);
        __m256d change = _mm256_sub_pd(x, old);
        if constexpr (kRate)
            change = _mm256_blendv_pd(_mm256_mul_pd(_mm256_div_pd(change, old), percent), zero,
                                      _mm256_cmp_pd(old, zero, _CMP_EQ_OQ));
        const __m256d both = _mm256_and_pd(Present(x), Present(old));
        _mm256_storeu_pd(out + done, _mm256_blendv_pd(none, change, both));
    }
    carried = _mm256_cvtsd_f64(carry);
    return done;
}

template <bool kZeroLag>
[[gnu::target("avx2")]] int32_t CombinedInLanes(const double* a, const double* b, int32_t count,
                                                double* out) {
    const __m256d none = _mm256_set1_pd(kNoValue);
    int32_t done = 0;
    for (; count - done >= 4; done += 4) {
        const __m256d x = _mm256_loadu_pd(a + done);
        const __m256d y = _mm256_loadu_pd(b + done);
        __m256d v = _mm256_sub_pd(x, y);
        if constexpr (kZeroLag) v = _mm256_add_pd(x, v);
        const __m256d both = _mm256_and_pd(Present(x), Present(y));
        _mm256_storeu_pd(out + done, _mm256_blendv_pd(none, v, both));
    }
    return done;
}

}  // namespace

int32_t DifferencesOf(const double* a, const double* b, int32_t count, double* out) {
    return HaveLanes() ? CombinedInLanes<false>(a, b, count, out) : 0;
}

int32_t ZeroLagSumsOf(const double* a, const double* b, int32_t count, double* out) {
    return HaveLanes() ? CombinedInLanes<true>(a, b, count, out) : 0;
}

int32_t SampleDeviationsOf(const double* values, int32_t count, int32_t n, double* out) {
    return HaveLanes() ? SampleDeviationsInLanes(values, count, n, out) : 0;
}

int32_t LinearFitsOf(const double* values, int32_t count, int32_t n, double* line,
                     double* error) {
    if (!HaveLanes()) return 0;
    if (error) return LinearFitsInLanes<true>(values, count, n, line, error);
    const int32_t wide = LinearFitsInEightLanes(values, count, n, line);
    return wide + LinearFitsInLanes<false>(values + wide, count - wide, n, line + wide, nullptr);
}

int32_t RangesOf(const double* high, const double* low, int32_t count, int32_t n, double* highest,
                 double* lowest) {
    return HaveLanes() ? RangesInLanes(high, low, count, n, highest, lowest) : 0;
}

int32_t StochasticsOf(const double* high, const double* low, const double* close,
                      const double* highest, const double* lowest, int32_t count, int32_t dN,
                      int32_t slowN, double* k, double* d, double* slow) {
    return HaveLanes() ? StochasticsInLanes(high, low, close, highest, lowest, count, dN, slowN,
                                            k, d, slow)
                       : 0;
}

int32_t MomentumOf(const double* back, const double* now, int32_t count, double* out,
                   double& old) {
    if (UsableLanes() == LaneSet::kEight) return MomentumInEightLanes(back, now, count, out, old);
    return HaveLanes() ? ChangesInLanes<false>(back, now, count, out, old) : 0;
}

int32_t RateOfChangeOf(const double* back, const double* now, int32_t count, double* out,
                       double& old) {
    if (UsableLanes() == LaneSet::kEight)
        return RateOfChangeInEightLanes(back, now, count, out, old);
    return HaveLanes() ? ChangesInLanes<true>(back, now, count, out, old) : 0;
}

int32_t WeightedAveragesOf(const double* values, int32_t count, int32_t n, double* out) {
    if (UsableLanes() == LaneSet::kEight)
        return WeightedAveragesInEightLanes(values, count, n, out);
    return HaveLanes() ? WeightedAveragesInLanes(values, count, n, out) : 0;
}

int32_t DeviationsOf(const double* values, int32_t count, int32_t n, const double* means,
                     double k, double* out) {
    return HaveLanes() ? DeviationsInLanes(values, count, n, means, k, out) : 0;
}

}  // namespace math_detail
