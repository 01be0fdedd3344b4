#include "plotmere/core/math/deviation_lanes_wide.h"

#include <immintrin.h>

#include <algorithm>
#include <vector>

#include "plotmere/core/math/lane_sets.h"
#include "plotmere/core/math/present_lanes.h"
#include "plotmere/core/series/no_value.h"

namespace math_detail {

namespace {

// The last n present values at or before any bar are n values in a row of the
// present values alone. So a chunk of bars is pressed into such a row (after
// the n present values before it), the windows of the row are worked eight
// side by side, each with the one-window order of operations and no fused
// multiply-add (the rounding is spelt out), and each bar takes the deviation
// of its latest present value's window.
constexpr int32_t kDeviationBarsAChunk = 4096;
constexpr int kDeviationNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
constexpr __mmask8 kDeviationAll = 0xFF;

// Registers of eight windows worked together: enough independent sums to keep
// the adders busy while each waits for its last addition.
constexpr int32_t kDeviationRegisters = 8;

// The deviations of the 8 * kRegisters windows of n values beginning at
// row[0], row[1], ...
template <int32_t kRegisters>
[[gnu::target("avx512f")]] void DeviationsOfWindows(const double* row, int32_t n, double* out) {
    const __m512d size = _mm512_set1_pd(n);
    const __m512d freedom = _mm512_set1_pd(n - 1);
    __m512d mean[kRegisters], squares[kRegisters];
#pragma GCC unroll 8
    for (int32_t r = 0; r < kRegisters; ++r) mean[r] = squares[r] = _mm512_setzero_pd();
    for (int32_t k = n - 1; k >= 0; --k) {
#pragma GCC unroll 8
        for (int32_t r = 0; r < kRegisters; ++r)
            mean[r] = _mm512_add_pd(mean[r], _mm512_loadu_pd(row + k + 8 * r));
    }
#pragma GCC unroll 8
    for (int32_t r = 0; r < kRegisters; ++r) mean[r] = _mm512_div_pd(mean[r], size);
    for (int32_t k = 0; k < n; ++k) {
#pragma GCC unroll 8
        for (int32_t r = 0; r < kRegisters; ++r) {
            const __m512d d = _mm512_sub_pd(_mm512_loadu_pd(row + k + 8 * r), mean[r]);
            const __m512d square =
                _mm512_maskz_mul_round_pd(kDeviationAll, d, d, kDeviationNearest);
            squares[r] =
                _mm512_maskz_add_round_pd(kDeviationAll, squares[r], square, kDeviationNearest);
        }
    }
#pragma GCC unroll 8
    for (int32_t r = 0; r < kRegisters; ++r)
        _mm512_storeu_pd(out + 8 * r,
                         _mm512_maskz_sqrt_pd(kDeviationAll, _mm512_div_pd(squares[r], freedom)));
}

// Present lanes of eight values, those at and past `lanes` left out.
[[gnu::target("avx512f")]] inline __mmask8 DeviationPresent(__m512d x, __mmask8 lanes) {
    return _mm512_mask_cmp_pd_mask(lanes, x, _mm512_set1_pd(kNoValue), _CMP_NEQ_UQ);
}

inline __mmask8 DeviationLanesBelow(int32_t count) {
    return static_cast<__mmask8>(count >= 8 ? 0xFF : (1u << count) - 1);
}

class DeviationChunks {
public:
    // Chunks of at most barsAChunk bars (a multiple of eight): a run over the
    // last bar alone makes room for that bar only.
    DeviationChunks(const double* values, int32_t from, int32_t n, int32_t barsAChunk)
        : n_(n),
          // A pressed group of eight and a last group of windows worked whole
          // may run eight past the values held.
          row_(static_cast<size_t>(barsAChunk) + n + 16),
          // Slot j + 1 holds the deviation of the window ending at row_[j];
          // the marker in those of the first n - 1 values and before them.
          deviations_(row_.size() + 1, kNoValue) {
        for (int32_t i = from - 1; i >= 0 && held_ < n; --i)
            if (values[i] != kNoValue) row_[held_++] = values[i];
        std::reverse(row_.begin(), row_.begin() + held_);
    }

    [[gnu::target("avx512f")]] void Run(const double* chunk, int32_t bars, double* out) {
        const int32_t firstHeld = held_;
        held_ += CompactPresent(chunk, bars, row_.data() + held_);
        // The windows of the row's values from the n-th on: the first is that of
        // the last value carried over.
        const int32_t windows = held_ - (n_ - 1);
        double* deviation = deviations_.data() + n_;
        int32_t w = 0;
        // The sums leave the memory idle: meanwhile the next chunk's values
        // and output slots are fetched, a block's worth of bars a block. (A
        // fetch past the end is dropped.)
        constexpr int32_t kBlock = 8 * kDeviationRegisters;
        for (; windows - w >= kBlock; w += kBlock) {
            DeviationsOfWindows<kDeviationRegisters>(row_.data() + w, n_, deviation + w);
            for (int32_t line = 0; line < kBlock; line += 8) {
                __builtin_prefetch(chunk + bars + w + line);
                __builtin_prefetch(out + bars + w + line, 1);
            }
        }
        for (; w < windows; w += 8) DeviationsOfWindows<1>(row_.data() + w, n_, deviation + w);
        Spread(chunk, bars, firstHeld, out);
        const int32_t kept = std::min(held_, n_);
        std::copy(row_.begin() + (held_ - kept), row_.begin() + held_, row_.begin());
        held_ = kept;
    }

private:
    // Each bar's slot gets the deviation of its latest present value's window.
    [[gnu::target("avx512f")]] void Spread(const double* chunk, int32_t bars, int32_t firstHeld,
                                           double* out) const {
        // The deviation of row_[j] lies at slot j + 1 and that of the value
        // before the group at slot held.
        int32_t held = firstHeld;
        const double* deviations = deviations_.data();
        for (int32_t i = 0; i < bars; i += 8) {
            const __mmask8 lanes = DeviationLanesBelow(bars - i);
            const __mmask8 present =
                DeviationPresent(_mm512_maskz_loadu_pd(lanes, chunk + i), lanes);
            const double* slots = deviations + held;
            const __m512d own = _mm512_maskz_expand_pd(present, _mm512_loadu_pd(slots + 1));
            const __m512d filled = FilledForward(own, present, _mm512_set1_pd(*slots));
            _mm512_mask_storeu_pd(out + i, lanes, filled);
            held += __builtin_popcount(present);
        }
    }

    int32_t n_;
    int32_t held_ = 0;
    std::vector<double> row_;
    std::vector<double> deviations_;
};

}  // namespace

int32_t SampleDeviationsOfBars(const double* values, int32_t from, int32_t end, int32_t n,
                               double* out) {
    if (UsableLanes() != LaneSet::kEight) return 0;
    if (end <= from) return 0;
    const int32_t barsAChunk = std::min((end - from + 7) / 8 * 8, kDeviationBarsAChunk);
    DeviationChunks chunks(values, from, n, barsAChunk);
    for (int32_t b = from; b < end; b += barsAChunk)
        chunks.Run(values + b, std::min(end - b, barsAChunk), out + b);
    return end - from;
}

}  // namespace math_detail
