#include "plotmere/core/math/parabolic_sar.h"

#include <algorithm>

#include "plotmere/core/math/bar_window.h"
#include "plotmere/core/math/saved_state.h"

using namespace math_detail;

namespace {

constexpr int32_t kLong = 1;
constexpr int32_t kShort = 2;

struct Factors {
    double start;
    double max;
    double step;
};

// Finds the first trend: after the first pair of complete bars, the run of
// lower lows (or of highs not below) is followed to the bar that breaks it,
// which opens the opposite trend at the run's extreme. Returns that bar, or -1
// when the data ends first.
int32_t StartTrend(const CSeriesView& high, const CSeriesView& low, int32_t count, const Factors& f,
                   PSARState& s) {
    const BarInputs hl{&high, &low};
    int32_t a = 1;
    while (a < count && !(CompleteAt(hl, a) && CompleteAt(hl, a - 1))) ++a;
    if (a >= count) return -1;
    const bool down = low.GetValue(a) < low.GetValue(a - 1);
    double extreme = down ? low.GetValue(a) : high.GetValue(a);
    double lastHigh = high.GetValue(a), lastLow = low.GetValue(a);
    for (int32_t b = a + 1; b < count; ++b) {
        const double h = high.GetValue(b), l = low.GetValue(b);
        if (!AllPresent(h, l)) continue;
        if (down ? l > lastLow : h < lastHigh) {
            s = {down ? kLong : kShort, f.start, down ? h : l, extreme, l, h};
            return b;
        }
        extreme = down ? std::min(extreme, l) : std::max(extreme, h);
        lastHigh = h;
        lastLow = l;
    }
    return -1;
}

// Moves the SAR for bar h/l and returns the bar's output.
double Step(PSARState& s, double h, double l, const Factors& f) {
    const bool isLong = s.direction == kLong;
    const double toward = isLong ? s.previousHigh : s.previousLow;
    const double sar = s.sar + s.factor * (toward - s.sar);
    const bool reverses =
        isLong ? (l < sar || s.previousLow < sar) : (h > sar || s.previousHigh > sar);
    double out = sar;
    if (reverses) {
        out = s.extreme;
        s.direction = isLong ? kShort : kLong;
        s.extreme = isLong ? l : h;
        s.factor = f.start;
    } else if (isLong ? h > s.extreme : l < s.extreme) {
        s.extreme = isLong ? h : l;
        // Capped: repeated steps of 0.02 add up to just under 0.2, and the
        // old "below the maximum" test then let the factor reach 0.22.
        if (s.factor < f.max) s.factor = std::min(s.factor + f.step, f.max);
    }
    s.sar = out;
    s.previousHigh = h;
    s.previousLow = l;
    return out;
}

}  // namespace

int32_t CalcPSARSeries(const CSeriesView& high, const CSeriesView& low, CSeries& dst, int32_t start,
                       double startFactor, double maxFactor, double step, PSARState& state) {
    const int32_t count = ShortestCount({&high, &low});
    const Factors f{startFactor, maxFactor, step};
    const BoundedOutput out(dst);
    PSARState s = state;
    int32_t from = ResumeFromSavedState(dst, start, count, state.direction != 0);
    if (from == 0) {
        const int32_t first = StartTrend(high, low, count, f, s);
        if (first >= 0) out.Put(first, s.sar);
        from = first < 0 ? count : first + 1;
    }
    state.direction = 0;
    for (int32_t b = from; b < count; ++b) {
        if (b == count - 1) state = s;
        const double h = high.GetValue(b), l = low.GetValue(b);
        if (AllPresent(h, l)) out.Put(b, Step(s, h, l, f));
    }
    SetOutputCount(dst, count);
    if (dst.GetCount() != count) state.direction = 0;
    return count;
}
