/*
 * Marks local highs and lows in a series and finds the oscillator extreme that goes with a price
 * pivot. The direction is passed in as a strict comparison, so one template body serves both highs
 * and lows. Marking tests a bar against its neighbours on both sides; the oscillator search walks
 * down over such marks and takes the best value near one. Nothing is kept between calls except the
 * output series themselves.
 */
#include "plotmere/core/math/pivots.h"

#include <algorithm>

#include "plotmere/core/math/bar_window.h"
#include "plotmere/core/math/recomputed_bars.h"

using namespace math_detail;

namespace {

// Strict, so equal values do not beat each other: IsPivot rejects a tie on the left but accepts
// one on the right. With strength 1, highs 3, 5, 5, 4 get one mark, at the first 5.
bool Above(double a, double b) {
    return a > b;
}

bool Below(double a, double b) {
    return a < b;
}

// beyond(a, b): a lies beyond b in the pivot's direction (above for highs).
template <class Beyond>
bool IsPivot(const CSeriesView& src, int32_t bar, int32_t last, int32_t strength, Beyond beyond) {
    const double x = src.GetValue(bar);
    if (IsNoValue(x) || bar >= last) return false;
    for (int32_t i = std::max(0, bar - strength); i < bar; ++i) {
        const double y = src.GetValue(i);
        if (!IsNoValue(y) && !beyond(x, y)) return false;
    }
    // Added in 64 bits because a large strength could overflow int32_t. A strength of 0 or less
    // leaves right at or before bar, and the next test then rejects the bar.
    const int32_t right = static_cast<int32_t>(std::min<int64_t>(int64_t{bar} + strength, last));
    if (right <= bar) return false;
    for (int32_t i = bar + 1; i <= right; ++i) {
        const double y = src.GetValue(i);
        if (!IsNoValue(y) && beyond(y, x)) return false;
    }
    return true;
}

template <class Beyond>
void MarkPivots(const CSeriesView& src, CSeries& out, int32_t start, int32_t strength,
                Beyond beyond) {
    const int32_t count = src.GetCount();
    const BoundedOutput marks(out);
    int32_t from = 0;
    if (start > 0) {
        // A new or changed bar can undo the pivots of the strength bars before
        // it, whose right window reaches it; their marks go first.
        from = static_cast<int32_t>(
            std::max<int64_t>(0, int64_t{RecomputeFrom(out, start, 0)} - std::max(strength, 0)));
        // The loop below only writes pivots and never empties a slot, so stale marks must go here.
        // Recomputing from bar 10 with strength 2 clears from bar 8, whose right window ends at
        // 10; bar 7's ends at 9.
        ClearSlots(out, from, count);
    }
    for (int32_t i = from; i < count; ++i)
        if (IsPivot(src, i, count - 1, strength, beyond)) marks.Put(i, src.GetValue(i));
    SetOutputCount(out, count);
}

// The bar of the oscillator's best present value within window bars of bar
// (the earliest of equal ones), -1 when there is none.
template <class Better>
int32_t BestBarNear(const CSeriesView& oscillator, int32_t bar, int32_t window, Better better) {
    const int32_t last = oscillator.GetCount() - 1;
    const int32_t first = static_cast<int32_t>(std::max<int64_t>(0, int64_t{bar} - window));
    const int32_t end = static_cast<int32_t>(std::min<int64_t>(int64_t{bar} + window, last));
    return ExtremeBar(oscillator, first, end, better);
}

template <class Better>
int32_t FindOscillatorPivot(const CSeriesView& pricePivots, const CSeriesView& oscillator,
                            CSeries& oscPivots, int32_t from, int32_t window, int32_t& priceBar,
                            int32_t& oscBar, Better better) {
    for (int32_t b = std::min(from, pricePivots.GetCount() - 1); b >= 0; --b) {
        if (IsNoValue(pricePivots.GetValue(b))) continue;
        const int32_t found = BestBarNear(oscillator, b, window, better);
        // A price pivot with no oscillator value near it is passed over and the walk goes on.
        // oscPivots, priceBar and oscBar are written only on success, so they keep their contents
        // when the result is 0.
        if (found < 0) continue;
        BoundedOutput(oscPivots).Put(found, oscillator.GetValue(found));
        priceBar = b;
        oscBar = found;
        return 1;
    }
    return 0;
}

}  // namespace

void FindPivots(const CSeriesView& high, const CSeriesView& low, CSeries& upper, CSeries& lower,
                int32_t start, int32_t strength) {
    MarkPivots(high, upper, start, strength, Above);
    MarkPivots(low, lower, start, strength, Below);
}

int32_t FindPivotHigh(const CSeriesView& pricePivots, const CSeriesView& oscillator,
                      CSeries& oscPivots, int32_t from, int32_t window, int32_t& priceBar,
                      int32_t& oscBar) {
    return FindOscillatorPivot(pricePivots, oscillator, oscPivots, from, window, priceBar, oscBar,
                               Above);
}

int32_t FindPivotLow(const CSeriesView& pricePivots, const CSeriesView& oscillator,
                     CSeries& oscPivots, int32_t from, int32_t window, int32_t& priceBar,
                     int32_t& oscBar) {
    return FindOscillatorPivot(pricePivots, oscillator, oscPivots, from, window, priceBar, oscBar,
                               Below);
}

int32_t OscillatorPeakNear(const CSeriesView& oscillator, int32_t bar, int32_t window) {
    return BestBarNear(oscillator, bar, window, Above);
}

int32_t OscillatorTroughNear(const CSeriesView& oscillator, int32_t bar, int32_t window) {
    return BestBarNear(oscillator, bar, window, Below);
}
