/*
 * Computes an adaptive moving average whose step size follows how directly the source has moved.
 * Both public forms pick the first bar to write, then run the same loop over blocks that begin at
 * anchors. At each anchor the window is rebuilt from the source, so its running sum of changes
 * carries the same rounding wherever a run starts, while the average itself is carried on or read
 * back from the output. A caller-held state replaces that rebuild for the first block only.
 */
#include "plotmere/core/math/adaptive_average.h"

#include <algorithm>
#include <cmath>

#include "plotmere/core/math/bounded_output.h"
#include "plotmere/core/math/series_reader.h"
#include "plotmere/core/math/window_anchor.h"

using namespace math_detail;

namespace {

// Starts at bar i, or at the last bar when i lies past the end, and walks back; a negative i gives
// the marker.
template <class R>
double LastValid(const R& src, int32_t i) {
    for (i = std::min(i, src.Count() - 1); i >= 0; --i) {
        const double v = src.Get(i);
        if (!IsNoValue(v)) return v;
    }
    return kNoValue;
}

// The window of n values and how it moves.
struct AmaWindow : AmaWindowValues {
    int32_t n;

    bool Seeded() const { return held == n; }

    // Returns true when this value completes the seed.
    bool AddToSeed(double x, int32_t bar) {
        // The first value has no predecessor, so n seed values leave n - 1 changes in volatility.
        // With n = 3 and values 1, 2, 4 the sum is 7, volatility 3 and leaving 1.
        if (held == 0) {
            leaving = x;
            cursor = bar + 1;
        } else {
            volatility += std::fabs(x - newest);
        }
        values += x;
        newest = x;
        return ++held == n;
    }

    template <class R>
    void DropOldest(const R& src) {
        // The search has no bound of its own: it ends because the caller has just taken in a
        // present value at or after cursor.
        double v;
        while (IsNoValue(v = src.Get(cursor))) ++cursor;
        volatility -= std::fabs(v - leaving);
        leaving = v;
        ++cursor;
    }
};

// Rebuilt from the source alone, oldest value first, as a run from bar 0
// builds it.
template <class R>
AmaWindow AmaWindowBefore(const R& src, int32_t bar, int32_t n) {
    // Stays at bar when no present value precedes it, so the second loop adds nothing and the
    // window comes back empty.
    int32_t oldest = bar;
    int32_t found = 0;
    for (int32_t i = bar - 1; i >= 0 && found < n; --i) {
        if (IsNoValue(src.Get(i))) continue;
        ++found;
        oldest = i;
    }
    AmaWindow w{{}, n};
    for (int32_t i = oldest; i < bar; ++i) {
        const double x = src.Get(i);
        if (!IsNoValue(x)) w.AddToSeed(x, i);
    }
    return w;
}

struct AmaFactors {
    double fast;
    double slow;
    int32_t fastLength;
    int32_t slowLength;
};

// state, when given, is resumed from when it lies between the anchor and from
// (it holds what the replay from the anchor would have reached) and saved
// before the last bar.
template <class R>
void RunAma(const R& src, CSeries& dst, int32_t from, int32_t n, AmaFactors f, AmaState* state) {
    const BoundedOutput out(dst);
    const int32_t spacing = AnchorSpacing(n);
    const int32_t count = src.Count();
    int32_t anchor = AnchorAtOrBefore(from, spacing);
    double ama = anchor > 0 ? dst.GetLastValid(anchor - 1) : kNoValue;
    // A state from before the anchor would skip the rebuild due there, and one from after from
    // would leave bars unwritten. The default bar of -1 fails this test too.
    bool resume = state && state->n == n && state->fast == f.fastLength &&
                  state->slow == f.slowLength && state->bar >= anchor && state->bar <= from &&
                  state->bar < count;
    while (anchor < count) {
        int32_t b = anchor;
        AmaWindow w{{}, n};
        if (resume) {
            b = state->bar;
            w = {state->window, n};
            ama = state->ama;
            resume = false;
        } else {
            w = AmaWindowBefore(src, anchor, n);
            // The average itself lives in the output; with none written yet
            // the seed may lie behind the anchor, so start over from bar 0.
            if (w.Seeded() && IsNoValue(ama) && anchor > 0) {
                // This cannot repeat, since the window before bar 0 is empty.
                anchor = 0;
                continue;
            }
        }
        const int32_t blockEnd = NextAnchor(anchor, spacing, count);
        for (; b < blockEnd; ++b) {
            // Taken before bar b is read, even if its value is missing, so a last bar whose value
            // changes can be run again from an unaffected window and average.
            if (state && b == count - 1) *state = {b, n, f.fastLength, f.slowLength, ama, w};
            const double x = src.Get(b);
            if (IsNoValue(x)) continue;
            if (!w.Seeded()) {
                if (w.AddToSeed(x, b)) ama = w.values / n;
                continue;
            }
            // The new change goes in before the ratio and the oldest comes out after it, so the
            // ratio sees n changes. Continuing 1, 2, 4 with 3 gives volatility 4, change 3 - 1 = 2
            // and er 0.5.
            w.volatility += std::fabs(x - w.newest);
            w.newest = x;
            const double old = LastValid(src, b - n);
            if (!IsNoValue(old)) {
                const double change = x - old;
                const double er =
                    change == 0.0 || w.volatility == 0.0 ? 1.0 : change / w.volatility;
                // Squaring hides the sign of sc but not its effect: with fast 2 and slow 30, er =
                // 1 moves the average by 0.444 of the gap, er = -1 by 0.289.
                const double sc = f.slow + er * (f.fast - f.slow);
                ama = ama + sc * sc * (x - ama);
                // Bars between the anchor and from are replayed only to bring the average and
                // window up to date.
                if (b >= from) out.Put(b, ama);
            }
            w.DropOldest(src);
        }
        anchor = blockEnd;
    }
}

// Goes back to where dst's coverage ends if that is before start, so no gap is left: coverage to
// 40 with start 50 resumes at 40.
int32_t ResumeBar(const CSeries& dst, int32_t start) {
    if (start <= 0) return 0;
    return static_cast<int32_t>(std::clamp<int64_t>(CoveredEnd(dst, 0), 0, start));
}

}  // namespace

int32_t CalcAMASeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n, int32_t fast,
                      int32_t slow) {
    const int32_t count = src.GetCount();
    // Bad lengths return before dst or its count is touched.
    if (n < 1 || fast < 1 || slow < 1) return count;
    const AmaFactors f{2.0 / (fast + 1.0), 2.0 / (slow + 1.0), fast, slow};
    const int32_t from = ResumeBar(dst, start);
    WithReader(src, [&](const auto& r) { RunAma(r, dst, from, n, f, nullptr); });
    SetOutputCount(dst, count);
    return count;
}

int32_t CalcAMASeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n, int32_t fast,
                      int32_t slow, AmaState& state) {
    const int32_t count = src.GetCount();
    if (n < 1 || fast < 1 || slow < 1) return count;
    const AmaFactors f{2.0 / (fast + 1.0), 2.0 / (slow + 1.0), fast, slow};
    const int32_t from = ResumeBar(dst, start);
    WithReader(src, [&](const auto& r) { RunAma(r, dst, from, n, f, &state); });
    SetOutputCount(dst, count);
    return count;
}
