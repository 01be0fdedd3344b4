/*
 * Divides a smoothed signed bar movement by the smoothed size of that movement, times 100, and can
 * colour each value by its direction and sign. Both public functions are thin wrappers around
 * RunDirectionalTrend, which resumes or starts afresh, then feeds every complete bar to a Trend
 * and each resulting value to a ColourMemory. The caller's six-number state carries the averages
 * between runs, while the previous bar and colour are read back from the series.
 */
#include "plotmere/core/math/directional_trend.h"

#include <algorithm>
#include <cmath>

#include "plotmere/core/math/bar_window.h"
#include "plotmere/core/math/chained_smoothing.h"
#include "plotmere/core/math/recomputed_bars.h"
#include "plotmere/core/math/saved_state.h"
#include "plotmere/core/math/staged_smoothing.h"
#include "plotmere/core/math/trend_direction.h"

using namespace math_detail;

namespace {

using Triple = StagedSmoothing<3>;

// The previous index value and the colour chosen last.
struct ColourMemory {
    double previous = kNoValue;
    double colour = kNoValue;

    // The colour for value, or false on the first value (no previous one).
    bool Next(const TrendColours& c, double value, double& out) {
        const double p = previous;
        previous = value;
        if (IsNoValue(p)) return false;
        // A smaller step keeps the last colour, yet previous has already moved on: with a
        // threshold of 0.5, the values 10.0, 10.3, 10.6 never recolour, since each step is only
        // 0.3. With a threshold of 0, an unchanged value counts as falling.
        if (std::fabs(value - p) >= c.threshold) {
            const bool rising = p < value;
            if (value >= 0.0) {
                colour = rising ? c.risingPositive : c.fallingPositive;
            } else {
                colour = rising ? c.risingNegative : c.fallingNegative;
            }
        }
        out = colour;
        return true;
    }
};

struct Trend {
    Triple x, size;  // x and |x| through the three stages
    double previousHigh = kNoValue, previousLow = kNoValue;

    // The bar's movement; the bar's own range while the first stage seeds.
    void Add(double h, double l) {
        double v = h - l;
        // Both sides count, so an outside bar nets them: after a bar with high 10 and low 8, one
        // with high 13 and low 7 gives 3 - 1 = 2. An inside bar gives 0.
        if (x.stage > 0) v = std::max(h - previousHigh, 0.0) - std::max(previousLow - l, 0.0);
        previousHigh = h;
        previousLow = l;
        x.Add(v);
        size.Add(std::fabs(v));
    }

    // The three averages of x come first and those of |x| from index 3 on, the layout Resume reads
    // back.
    void Save(double state[6]) const {
        for (int32_t s = 0; s < 3; ++s) {
            state[s] = x.e[s];
            state[s + 3] = size.e[s];
        }
    }
};

// Where a run with start > 0 continues, with the averages and the previous
// bar restored; 0 for a run from scratch.
int32_t Resume(const CSeriesView& high, const CSeriesView& low, const CSeries& dst, int32_t start,
               int32_t count, const double state[6], Trend& t) {
    // state[0] doubles as the validity mark for all six numbers. The previous high and low are not
    // in the state, so they come from the latest complete bar before the resume point.
    const int32_t from = ResumeFromSavedState(dst, start, count, !IsNoValue(state[0]));
    const int32_t p = from > 0 ? LastCompleteBefore({&high, &low}, from) : -1;
    if (p < 0) return 0;
    t.x.Restore(state);
    t.size.Restore(state + 3);
    t.previousHigh = high.GetValue(p);
    t.previousLow = low.GetValue(p);
    return from;
}

}  // namespace

namespace math_detail {

int32_t RunDirectionalTrend(const CSeriesView& high, const CSeriesView& low, CSeries& dst,
                            const TrendColours* colours, int32_t start, int32_t nA, int32_t nB,
                            int32_t nC, double state[6]) {
    const int32_t count = ShortestCount({&high, &low});
    if (nA < 1 || nB < 1 || nC < 1) return count;
    Trend t{SeedCountedChain(nA, nB, nC), SeedCountedChain(nA, nB, nC)};
    ColourMemory memory;
    const int32_t from = Resume(high, low, dst, start, count, state, t);
    if (from > 0 && colours) {
        // The colour was written with every value but the first: that of the
        // latest value is the last chosen (none on the first).
        int32_t p = from - 1;
        while (p >= 0 && IsNoValue(dst.GetValue(p))) --p;
        if (p >= 0) {
            memory.previous = dst.GetValue(p);
            memory.colour = colours->out->GetValue(p);
        }
    }
    ClearRecomputedBars({&dst}, start, count);
    if (colours) ClearRecomputedBars({colours->out}, start, count);
    const BoundedOutput out(dst);
    // Cleared only after Resume has read it; a run that ends before the chain is seeded thus
    // leaves no state to resume from.
    state[0] = kNoValue;
    for (int32_t b = from; b < count; ++b) {
        // Saved before the last bar is added, so that bar can be computed again when its prices
        // change: with 100 bars, the state covers bars 0 to 98.
        if (b == count - 1 && t.x.Seeded()) t.Save(state);
        const double h = high.GetValue(b), l = low.GetValue(b);
        if (!AllPresent(h, l)) continue;
        if (IsNoValue(t.previousHigh)) {
            t.previousHigh = h;
            t.previousLow = l;
            continue;
        }
        t.Add(h, l);
        // A zero average size would mean dividing by zero; the bar gets no value, but its movement
        // stays in the averages.
        if (!t.size.Seeded() || t.size.e[2] == 0.0) continue;
        const double v = t.x.e[2] / t.size.e[2] * 100.0;
        if (!std::isfinite(v)) continue;
        out.Put(b, v);
        double colour;
        if (colours && memory.Next(*colours, v, colour))
            BoundedOutput(*colours->out).Put(b, colour);
    }
    SetOutputCount(dst, count);
    if (colours) SetOutputCount(*colours->out, count);
    // An output that did not reach the full count cannot be continued, so the state is marked
    // unusable.
    if (dst.GetCount() != count) state[0] = kNoValue;
    return count;
}

}  // namespace math_detail

int32_t CalcDTISeries(const CSeriesView& high, const CSeriesView& low, CSeries& dst, int32_t start,
                      int32_t nA, int32_t nB, int32_t nC, double state[6]) {
    return RunDirectionalTrend(high, low, dst, nullptr, start, nA, nB, nC, state);
}

int32_t CalcQTDSeries(const CSeriesView& high, const CSeriesView& low, CSeries& qtd,
                      CSeries& colour, int32_t start, int32_t nA, int32_t nB, int32_t nC,
                      double risingPositive, double fallingPositive, double fallingNegative,
                      double risingNegative, double threshold, double state[6]) {
    // Filled by position: falling comes before rising for the negative pair, and a swap of these
    // doubles would still compile.
    const TrendColours colours{&colour,         risingPositive, fallingPositive,
                               fallingNegative, risingNegative, threshold};
    return RunDirectionalTrend(high, low, qtd, &colours, start, nA, nB, nC, state);
}
