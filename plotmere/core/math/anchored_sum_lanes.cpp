#include "plotmere/core/math/anchored_sum_lanes.h"

#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "plotmere/core/math/lane_sets.h"
#include "plotmere/core/math/present_lanes.h"
#include "plotmere/core/series/no_value.h"

namespace math_detail {

namespace {

// Eight stretches a group, in one register: a group's values, steps and sums
// then stay in the first-level cache, which pays more than a second register
// to work on while the first waits for its addition. Only the AVX-512 unit's
// plain additions and divisions are used, never fused multiply-adds, so the
// lanes round as the one-stretch run rounds.
constexpr int32_t kAnchoredLanes = 8;
// Longer stretches (windows of more than a quarter of this) are left to the
// caller rather than given buffers of their size.
constexpr int32_t kAnchoredMaxSpacing = 1024;

// The bar of the keep-th present value before bar, counting back; -1 when
// fewer precede it (the stretch would begin by gathering, which the caller
// does).
int32_t AnchoredWindowStart(const double* values, int32_t bar, int32_t keep) {
    int32_t held = 0;
    int32_t start = bar;
    for (int32_t i = bar - 1; i >= 0 && held < keep; --i) {
        if (values[i] == kNoValue) continue;
        ++held;
        start = i;
    }
    return held == keep ? start : -1;
}

// A group's present values, in order, each lane's preceded by the n - 1 before
// it: lane L's from starts[L] on.
struct AnchoredGroup {
    std::vector<double> present;
    int32_t starts[kAnchoredLanes + 1];
};

// Eight rows of eight values become eight columns: r[i] ends holding value i
// of every row, row j's in lane j.
[[gnu::target("avx512f")]] inline void Transpose8(__m512d* r) {
    __m512d t[8], u[8];
#pragma GCC unroll 8
    for (int32_t i = 0; i < 8; i += 2) {
        t[i] = _mm512_maskz_unpacklo_pd(0xFF, r[i], r[i + 1]);
        t[i + 1] = _mm512_maskz_unpackhi_pd(0xFF, r[i], r[i + 1]);
    }
#pragma GCC unroll 8
    for (int32_t i = 0; i < 8; i += 4) {
        u[i] = _mm512_maskz_shuffle_f64x2(0xFF, t[i], t[i + 2], 0x88);
        u[i + 1] = _mm512_maskz_shuffle_f64x2(0xFF, t[i], t[i + 2], 0xDD);
        u[i + 2] = _mm512_maskz_shuffle_f64x2(0xFF, t[i + 1], t[i + 3], 0x88);
        u[i + 3] = _mm512_maskz_shuffle_f64x2(0xFF, t[i + 1], t[i + 3], 0xDD);
    }
    constexpr int32_t kColumn[4][2] = {{0, 4}, {2, 6}, {1, 5}, {3, 7}};
#pragma GCC unroll 8
    for (int32_t i = 0; i < 4; ++i) {
        r[kColumn[i][0]] = _mm512_maskz_shuffle_f64x2(0xFF, u[i], u[i + 4], 0x88);
        r[kColumn[i][1]] = _mm512_maskz_shuffle_f64x2(0xFF, u[i], u[i + 4], 0xDD);
    }
}

// Adds the newest value to the sum, keeps the sum in the oldest value's slot
// and returns the sum less that oldest value.
[[gnu::target("avx512f")]] inline __m512d AnchoredStep(__m512d sum, __m512d newest,
                                                       double* oldest) {
    sum = _mm512_add_pd(sum, newest);
    const __m512d leaving = _mm512_loadu_pd(oldest);
    _mm512_storeu_pd(oldest, sum);
    return _mm512_sub_pd(sum, leaving);
}

// One group's sums over its present values, step by step: lane L runs the
// present values from starts[L] - (n - 1) on. The first n - 1 begin its sum
// (from +0, oldest first); then each value from starts[L] on is added, the
// sum kept and the oldest value subtracted, until starts[L + 1]. The values
// are laid out as steps[t * lanes + L], so each step reads its lanes in one
// load, and the sums go back into the slots of the steps passed. Each eight
// steps are turned into that layout just before they are summed, so the
// shuffles run while the additions wait on one another and the newest values
// are added straight from the registers that turned them.
[[gnu::target("avx512f")]] void AnchoredSumsInLanes(const double* present, const int32_t* starts,
                                                    int32_t n, double* steps) {
    constexpr int32_t kLanes = kAnchoredLanes;
    int32_t longest = 0;
    for (int32_t lane = 0; lane < kLanes; ++lane)
        longest = std::max(longest, starts[lane + 1] - starts[lane]);
    const int32_t last = longest + n - 1;
    __m512d sum = _mm512_setzero_pd();
    __m512d rows[8];
    for (int32_t v = 0; v < last; v += 8) {
#pragma GCC unroll 8
        for (int32_t i = 0; i < 8; ++i)
            rows[i] = _mm512_loadu_pd(present + starts[i] - (n - 1) + v);
        Transpose8(rows);
#pragma GCC unroll 8
        for (int32_t i = 0; i < 8; ++i) _mm512_storeu_pd(steps + (v + i) * kLanes, rows[i]);
        if (v >= n - 1 && v + 8 <= last) {
#pragma GCC unroll 8
            for (int32_t i = 0; i < 8; ++i)
                sum = AnchoredStep(sum, rows[i], steps + (v + i - (n - 1)) * kLanes);
            continue;
        }
        // The first steps, which only begin the sums, and the last.
        for (int32_t i = 0; i < 8 && v + i < last; ++i) {
            const __m512d newest = _mm512_loadu_pd(steps + (v + i) * kLanes);
            if (v + i < n - 1)
                sum = _mm512_add_pd(sum, newest);
            else
                sum = AnchoredStep(sum, newest, steps + (v + i - (n - 1)) * kLanes);
        }
    }
}

// Compacts the group of stretches from bar g on into group (n - 1 present
// values before g), or returns false when fewer than n - 1 precede g.
bool CompactGroup(const double* values, int32_t g, int32_t n, int32_t spacing,
                  AnchoredGroup& group) {
    const int32_t windowStart = AnchoredWindowStart(values, g, n - 1);
    if (windowStart < 0) return false;
    double* present = group.present.data();
    int32_t held = CompactPresent(values + windowStart, g - windowStart, present);
    for (int32_t lane = 0; lane < kAnchoredLanes; ++lane) {
        group.starts[lane] = held;
        held += CompactPresent(values + g + lane * spacing, spacing, present + held);
    }
    group.starts[kAnchoredLanes] = held;
    return true;
}

// The group's bars (values and out from its first bar on), stretch by stretch:
// a present value's bar takes its lane's next sum over n, a missing value's
// the marker. The divisions run here, and take long enough for the gathering
// of the sums out of their steps, the writes to memory and the compacting of
// the next group (into next, when there is one) to run meanwhile.
[[gnu::target("avx512f")]] void SpreadOverBars(const double* values, int32_t spacing, int32_t n,
                                               const double* steps, double* out,
                                               AnchoredGroup* next) {
    constexpr int32_t kLanes = kAnchoredLanes;
    const __m512d none = _mm512_set1_pd(kNoValue);
    const __m512d divisor = _mm512_set1_pd(n);
    const __m256i eightSteps = _mm256_setr_epi32(0, kLanes, 2 * kLanes, 3 * kLanes, 4 * kLanes,
                                                 5 * kLanes, 6 * kLanes, 7 * kLanes);
    const int32_t count = kLanes * spacing;
    double* nextPresent = next ? next->present.data() : nullptr;
    int32_t held = n - 1;
    for (int32_t lane = 0; lane < kLanes; ++lane) {
        const double* sums = steps + lane;
        if (next) next->starts[lane] = held;
        // Eight bars at a time where the output's cache lines begin, so no
        // write is split over two lines: a shorter window first and last.
        for (int32_t i = lane * spacing, width = 0; i < (lane + 1) * spacing; i += width) {
            const auto slot = reinterpret_cast<uintptr_t>(out + i) / sizeof(double);
            width = std::min<int32_t>(8 - static_cast<int32_t>(slot % 8), (lane + 1) * spacing - i);
            const auto window = static_cast<__mmask8>((1u << width) - 1);
            const __mmask8 present = _mm512_mask_cmp_pd_mask(
                window, _mm512_maskz_loadu_pd(window, values + i), none, _CMP_NEQ_UQ);
            const __m512d next8 =
                _mm512_mask_i32gather_pd(_mm512_setzero_pd(), 0xFF, eightSteps, sums, 8);
            const __m512d spread = _mm512_maskz_expand_pd(present, next8);
            _mm512_mask_storeu_pd(out + i, window,
                                  _mm512_mask_div_pd(none, present, spread, divisor));
            sums += __builtin_popcount(present) * kLanes;
            if (next) {
                const __m512d x = _mm512_maskz_loadu_pd(window, values + count + i);
                const __mmask8 kept = _mm512_mask_cmp_pd_mask(window, x, none, _CMP_NEQ_UQ);
                _mm512_storeu_pd(nextPresent + held, _mm512_maskz_compress_pd(kept, x));
                held += __builtin_popcount(kept);
            }
        }
    }
    if (next) next->starts[kLanes] = held;
}

int32_t AnchoredAveragesInLanes(const double* values, int32_t first, int32_t end, int32_t n,
                                int32_t spacing, double* out) {
    const int32_t stretches = kAnchoredLanes * spacing;
    if (spacing > kAnchoredMaxSpacing || end - first < stretches) return first;
    // Room for the lanes that run past their stretch's last value, eight
    // steps at a time, and for the compacting stores' overhang.
    const size_t room = static_cast<size_t>(n + stretches + spacing + 16);
    AnchoredGroup groups[2];
    for (AnchoredGroup& group : groups) group.present.resize(room);
    std::vector<double> steps(static_cast<size_t>(spacing + n + 8) * kAnchoredLanes);
    bool compacted = false;
    int32_t g = first;
    for (int32_t turn = 0; end - g >= stretches; g += stretches, turn ^= 1) {
        AnchoredGroup& group = groups[turn];
        if (!compacted && !CompactGroup(values, g, n, spacing, group)) break;
        AnchoredSumsInLanes(group.present.data(), group.starts, n, steps.data());
        // The next group's window before its first anchor is this group's
        // last n - 1 present values.
        compacted = end - g - stretches >= stretches;
        AnchoredGroup& next = groups[turn ^ 1];
        if (compacted) {
            const double* last = group.present.data() + group.starts[kAnchoredLanes] - (n - 1);
            std::copy(last, last + (n - 1), next.present.data());
        }
        SpreadOverBars(values + g, spacing, n, steps.data(), out + (g - first),
                       compacted ? &next : nullptr);
    }
    return g;
}

}  // namespace

int32_t AnchoredAveragesOf(const double* values, int32_t first, int32_t end, int32_t n,
                           int32_t spacing, double* out) {
    return UsableLanes() == LaneSet::kEight ? AnchoredAveragesInLanes(values, first, end, n, spacing, out) : first;
}

}  // namespace math_detail
