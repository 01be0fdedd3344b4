/*
 * Turns price bars into Heikin-Ashi bars, where each open is the midpoint of the previous HA bar's
 * open and close. HaRecurrence carries that pair from bar to bar, and both public functions drive
 * it over the shortest input's count. To resume, they need only an earlier HA open, since the HA
 * close follows from the input prices: one takes it from its own open output, the other from the
 * caller's state.
 */
#include "plotmere/core/math/heikin_ashi.h"

#include <algorithm>

#include "plotmere/core/math/bounded_output.h"
#include "plotmere/core/math/saved_state.h"

using namespace math_detail;

namespace {

struct Ohlc {
    const CSeriesView& open;
    const CSeriesView& high;
    const CSeriesView& low;
    const CSeriesView& close;

    int32_t Count() const {
        return std::min({open.GetCount(), high.GetCount(), low.GetCount(), close.GetCount()});
    }
};

struct HaBar {
    double open, high, low, close, price;
};

// The previous HA bar's open and close, once there is one.
struct HaRecurrence {
    bool started = false;
    double open = 0.0;
    double close = 0.0;

    // False when the bar misses one of its four values.
    bool Next(const Ohlc& in, int32_t i, HaBar& bar) {
        const double o = in.open.GetValue(i), h = in.high.GetValue(i);
        const double l = in.low.GetValue(i), c = in.close.GetValue(i);
        // Returns before the recurrence changes, so the next complete bar continues from the last
        // complete one across the gap.
        if (IsNoValue(o) || IsNoValue(h) || IsNoValue(l) || IsNoValue(c)) return false;
        bar.close = (o + h + l + c) * 0.25;
        if (!started) {
            bar.open = o;
            bar.high = h;
            bar.low = l;
            bar.price = (o + h + l + bar.close) * 0.25;
        } else {
            // After a first bar of 10, 14, 8, 12 (HA open 10, HA close 11), a bar of 12, 13, 11,
            // 12 opens at 10.5 and closes at 12; its low drops to 10.5 and its price is 46 / 4 =
            // 11.5.
            bar.open = (open + close) * 0.5;
            bar.high = std::max(h, bar.open);
            bar.low = std::min(l, bar.open);
            bar.price = (bar.open + bar.high + bar.low + bar.close) * 0.25;
        }
        started = true;
        open = bar.open;
        close = bar.close;
        return true;
    }
};

// The latest bar before bar with all four values, or -1.
int32_t LastCompleteBefore(const Ohlc& in, int32_t bar) {
    // Used only for Next's completeness test, which does not depend on the recurrence; its results
    // are dropped.
    HaRecurrence probe;
    HaBar unused;
    for (int32_t i = bar - 1; i >= 0; --i)
        if (probe.Next(in, i, unused)) return i;
    return -1;
}

// Continues the recurrence before bar from the HA open of the latest complete
// bar; its HA close is recomputed from the inputs. False when there is no such
// bar or its HA open is unknown.
bool ResumeBefore(const Ohlc& in, int32_t bar, double haOpen, HaRecurrence& r) {
    const int32_t j = LastCompleteBefore(in, bar);
    if (j < 0 || IsNoValue(haOpen)) return false;
    HaBar b;
    // Next sets started and the right HA close, but takes the bar's raw open as if it were the
    // first, hence the overwrite below.
    r.Next(in, j, b);
    r.open = haOpen;
    return true;
}

int32_t OpenResumeBar(const Ohlc& in, const CSeries& haOpen, int32_t start, HaRecurrence& r) {
    if (start <= 0) return 0;
    // Capped by what the output holds: with start 50 but 40 stored opens, the run continues from
    // bar 40 at the latest.
    const int32_t from = std::min(start, haOpen.GetCount());
    const int32_t j = LastCompleteBefore(in, from);
    if (j < 0) return 0;
    return ResumeBefore(in, from, haOpen.GetValue(j), r) ? from : 0;
}

}  // namespace

int32_t CalcHeikinAshiSeries(const CSeriesView& open, const CSeriesView& high,
                             const CSeriesView& low, const CSeriesView& close, CSeries& haOpen,
                             CSeries& haHigh, CSeries& haLow, CSeries& haPrice, int32_t start) {
    const Ohlc in{open, high, low, close};
    const int32_t count = in.Count();
    HaRecurrence r;
    const int32_t from = OpenResumeBar(in, haOpen, start, r);
    const BoundedOutput outOpen(haOpen), outHigh(haHigh), outLow(haLow), outPrice(haPrice);
    HaBar bar;
    for (int32_t i = from; i < count; ++i) {
        if (!r.Next(in, i, bar)) continue;
        outOpen.Put(i, bar.open);
        outHigh.Put(i, bar.high);
        outLow.Put(i, bar.low);
        outPrice.Put(i, bar.price);
    }
    for (CSeries* s : {&haOpen, &haHigh, &haLow, &haPrice}) SetOutputCount(*s, count);
    return count;
}

// Writes the mean of the HA bar's open, high, low and close, not the HA close itself.
int32_t CalcHeikinAshiCloseSeries(const CSeriesView& open, const CSeriesView& high,
                                  const CSeriesView& low, const CSeriesView& close, CSeries& dst,
                                  double& state, int32_t start) {
    const Ohlc in{open, high, low, close};
    const int32_t count = in.Count();
    HaRecurrence r;
    int32_t from = ResumeFromSavedState(dst, start, count, !IsNoValue(state));
    if (from > 0 && !ResumeBefore(in, from, state, r)) {
        from = 0;
        r = HaRecurrence{};
    }
    const BoundedOutput out(dst);
    HaBar bar;
    for (int32_t i = from; i < count; ++i) {
        // Taken before the last bar is folded in, so it is the HA open of the latest complete bar
        // before it, which lets the last bar be recomputed; the marker when there is none.
        if (i == count - 1) state = r.started ? r.open : kNoValue;
        if (r.Next(in, i, bar)) out.Put(i, bar.price);
    }
    SetOutputCount(dst, count);
    // A count that fell short leaves nothing to continue from, so the next run must not trust the
    // state.
    if (dst.GetCount() != count) state = kNoValue;
    return count;
}
