/*
 * Turns prices and volumes into signed volume flows and relates or smooths them. One calculation
 * signs a capped volume by comparing the price change with a volatility cutoff, one keeps a
 * running total, and two share RunMoneyFlow, which divides windowed sums of positive and negative
 * flows. There is no separate state array: a run that continues from a later bar recovers what it
 * needs from the inputs and from the flows already written, so the outputs before that bar must
 * still hold the earlier run's values. Where a final smoothing exists, it runs after the loop has
 * completed its source series.
 */
#include "plotmere/core/math/volume_flow.h"

#include <algorithm>
#include <cmath>

#include "plotmere/core/math/bar_window.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/recomputed_bars.h"
#include "plotmere/core/math/window_functions.h"

using namespace math_detail;

namespace {

struct VfiInputs {
    const CSeriesView &price, &secondPrice, &volume;

    // The price must be above 0 because CalcVFISeries takes its logarithm.
    bool Counts(int32_t bar) const {
        const double p = price.GetValue(bar);
        return !IsNoValue(p) && p > 0.0 &&
               AllPresent(secondPrice.GetValue(bar), volume.GetValue(bar));
    }

    // The price of the latest bar before bar that counts, or the no-value
    // marker.
    double PriceBefore(int32_t bar) const {
        // Skips the same bars as the main loop does, so both agree on which price came before. The
        // scan goes back as far as bar 0 when no bar counts.
        for (int32_t i = bar - 1; i >= 0; --i)
            if (Counts(i)) return price.GetValue(i);
        return kNoValue;
    }
};

// The coefficient multiplies the deviation and volumeCap the average volume. CalcVFISeries uses n
// both for the average volume and for the flow sum.
struct VfiParameters {
    double coefficient, volumeCap;
    int32_t n, deviationWindow;
};

// The flow and log return appear twice, as series for the window functions to read and as bounded
// writers onto the same series. The references need the caller's series to outlive this object.
struct VfiOutputs {
    const CSeries& averageVolume;
    CSeries &flow, &logReturn;
    BoundedOutput outFlow, outLog, outRaw;
};

// The flow and raw VFI of a bar whose log return is written.
void FlowAt(const VfiInputs& in, const VfiParameters& p, const VfiOutputs& out, int32_t bar,
            double change) {
    // Taking the average at the bar before keeps this bar's own volume out of its cap. The index
    // is never negative, since a change needs an earlier bar that counts.
    const double average = out.averageVolume.GetValue(bar - 1);
    if (IsNoValue(average)) return;
    const double sd = SampleStdDev(out.logReturn, bar, p.deviationWindow);
    if (IsNoValue(sd)) return;
    const double v = std::min(in.volume.GetValue(bar), average * p.volumeCap);
    // The deviation is of log returns, so multiplying by a price makes it comparable with the
    // price change. With sd 0.02, price 50 and coefficient 0.2 the cutoff is 0.2: a change of 0.3
    // gives +v, 0.1 gives 0 and -0.3 gives -v. For v, a volume of 4000 with average 1000 and cap
    // 2.5 counts as 2500.
    const double cutoff = sd * in.secondPrice.GetValue(bar) * p.coefficient;
    out.outFlow.Put(bar, change > cutoff ? v : (change < -cutoff ? -v : 0.0));
    // The flow has to be written first, because this sum ends at the current bar. The flow stays
    // even if no raw value follows.
    const double sum = CalcSum(out.flow, bar, p.n);
    // No average volume to divide by: no value rather than an infinity.
    if (IsNoValue(sum) || average == 0.0) return;
    const double raw = sum / average;
    if (std::isfinite(raw)) out.outRaw.Put(bar, raw);
}

// Flows and their ratios: flowsAt(bar, positive, negative) gives false for
// a bar without flows.
template <class FlowsAt>
void RunMoneyFlow(int32_t from, int32_t count, int32_t n, CSeries& positiveFlow,
                  CSeries& negativeFlow, CSeries& positiveRatio, CSeries& negativeRatio,
                  FlowsAt&& flowsAt) {
    const BoundedOutput outPositive(positiveFlow), outNegative(negativeFlow),
        outPositiveRatio(positiveRatio), outNegativeRatio(negativeRatio);
    for (int32_t b = from; b < count; ++b) {
        double positive, negative;
        if (!flowsAt(b, positive, negative)) continue;
        // Stored before the loop below turns both variables into window sums.
        outPositive.Put(b, positive);
        outNegative.Put(b, negative);
        // The window is the last n bars with flows, this one included, however many empty bars lie
        // between them. It is summed afresh from the outputs for each bar, so a continued run
        // needs no saved sums.
        int32_t held = 1;
        for (int32_t i = b - 1; i >= 0 && held < n; --i) {
            const double p = outPositive.Get(i), q = outNegative.Get(i);
            if (!AllPresent(p, q)) continue;
            positive += p;
            negative += q;
            ++held;
        }
        if (held < n) continue;
        // Sums of 150 and 30 give ratios 5 and 0.2. A zero divisor gives 0, so a window without
        // negative flow has 0 in both ratios.
        outPositiveRatio.Put(b, negative == 0.0 ? 0.0 : positive / negative);
        outNegativeRatio.Put(b, positive == 0.0 ? 0.0 : negative / positive);
    }
}

// The latest bar before bar with a flow, or -1.
int32_t LastFlowBefore(const CSeries& positiveFlow, int32_t bar) {
    // A flow of 0 is a present value and ends the search.
    for (int32_t i = bar - 1; i >= 0; --i)
        if (!IsNoValue(positiveFlow.GetValue(i))) return i;
    return -1;
}

// Used both in the loop and when continuing, so the recovered previous price is computed exactly
// as it was the first time.
double TypicalPrice(double h, double l, double c) {
    return (h + l + c) * 0.3333333333333333;
}

}  // namespace

int32_t CalcVFISeries(const CSeriesView& price, const CSeriesView& secondPrice,
                      const CSeriesView& volume, CSeries& vfi, CSeries& averageVolume,
                      CSeries& flow, CSeries& logReturn, CSeries& rawVfi, int32_t start,
                      double coefficient, double volumeCap, int32_t n, int32_t signalN,
                      int32_t deviationWindow) {
    const int32_t count = ShortestCount({&price, &secondPrice, &volume});
    if (n < 1 || signalN < 1) return count;
    // Comes before the loop because FlowAt reads this average.
    CalcSMASeries(volume, averageVolume, start, n, 0);
    const VfiInputs in{price, secondPrice, volume};
    int32_t from = RecomputeFrom(logReturn, start, 0);
    // The price of the latest bar that counts, as a full run holds it (the
    // old code took the latest present price, also of bars without volume).
    double previous = from > 0 ? in.PriceBefore(from) : kNoValue;
    if (IsNoValue(previous)) from = 0;
    ClearRecomputedBars({&logReturn, &flow, &rawVfi, &vfi}, start, count);
    // The deviation and the sum read these outputs up to the bar in hand.
    SetOutputCounts({&logReturn, &flow, &rawVfi}, count);
    const VfiParameters p{coefficient, volumeCap, n, deviationWindow};
    const VfiOutputs out{
        averageVolume,        flow, logReturn, BoundedOutput(flow), BoundedOutput(logReturn),
        BoundedOutput(rawVfi)};
    for (int32_t b = from; b < count; ++b) {
        if (!in.Counts(b)) continue;
        const double x = price.GetValue(b);
        const double before = previous;
        // Updated before the check below, so the first bar that counts only supplies a price and
        // gets no log return.
        previous = x;
        if (IsNoValue(before)) continue;
        // Written before FlowAt, whose deviation window ends at this bar.
        out.outLog.Put(b, std::log(x) - std::log(before));
        FlowAt(in, p, out, b, x - before);
    }
    CalcEMASeries(rawVfi, vfi, start, signalN, 0);
    SetOutputCount(vfi, count);
    return count;
}

int32_t CalcVFISeriesAlt(const CSeriesView& price, const CSeriesView& volume, CSeries& vfi,
                         CSeries& cumulativeFlow, int32_t start, int32_t signalN) {
    const int32_t count = ShortestCount({&price, &volume});
    if (signalN < 1) return count;
    int32_t from = RecomputeFrom(cumulativeFlow, start, 0);
    // The total and the price of the latest bar that wrote one (the old code
    // took them at start - 1, a bar that may have neither).
    const int32_t p = from > 0 ? LastFlowBefore(cumulativeFlow, from) : -1;
    if (p < 0) from = 0;
    // Bar p wrote a total, so its price was present and is the one the loop last compared with.
    double total = p < 0 ? 0.0 : cumulativeFlow.GetValue(p);
    double previous = p < 0 ? kNoValue : price.GetValue(p);
    ClearRecomputedBars({&cumulativeFlow, &vfi}, start, count);
    const BoundedOutput out(cumulativeFlow);
    for (int32_t b = from; b < count; ++b) {
        const double x = price.GetValue(b), v = volume.GetValue(b);
        if (!AllPresent(x, v)) continue;
        // Prices 10, 11, 11, 9 with volumes 5, 7, 4, 3 give totals 0, 7, 7, 4. An unchanged price
        // still writes the total.
        if (!IsNoValue(previous) && x > previous) total += v;
        if (!IsNoValue(previous) && x < previous) total -= v;
        previous = x;
        out.Put(b, total);
    }
    SetOutputCount(cumulativeFlow, count);
    CalcEMASeries(cumulativeFlow, vfi, start, signalN, 0);
    SetOutputCount(vfi, count);
    return count;
}

int32_t CalcQMFSeries(const CSeriesView& high, const CSeriesView& low, const CSeriesView& close,
                      const CSeriesView& volume, CSeries& positiveFlow, CSeries& negativeFlow,
                      CSeries& positiveRatio, CSeries& negativeRatio, int32_t start, int32_t n) {
    const int32_t count = ShortestCount({&high, &low, &close, &volume});
    if (n < 1) return count;
    int32_t from = RecomputeFrom(positiveFlow, start, 0);
    // The previous typical price is that of the latest bar with flows: bars
    // with high, low and close but no volume never moved it in a full run
    // (the old code took it from them).
    const int32_t p = from > 0 ? LastFlowBefore(positiveFlow, from) : -1;
    if (p < 0) from = 0;
    double previous =
        p < 0 ? kNoValue : TypicalPrice(high.GetValue(p), low.GetValue(p), close.GetValue(p));
    ClearRecomputedBars({&positiveFlow, &negativeFlow, &positiveRatio, &negativeRatio}, start,
                        count);
    RunMoneyFlow(from, count, n, positiveFlow, negativeFlow, positiveRatio, negativeRatio,
                 [&](int32_t b, double& positive, double& negative) {
                     const double h = high.GetValue(b), l = low.GetValue(b), c = close.GetValue(b),
                                  v = volume.GetValue(b);
                     // The first bar with high, low and close only sets the price to compare with;
                     // its volume is not needed and it gets no flow. Later bars must have all four
                     // values to move that price.
                     if (IsNoValue(previous)) {
                         if (AllPresent(h, l, c)) previous = TypicalPrice(h, l, c);
                         return false;
                     }
                     if (!AllPresent(h, l, c, v)) return false;
                     const double tp = TypicalPrice(h, l, c);
                     const double flow = v * tp;
                     // Volume 100 at typical price 20 after 19 gives a positive flow of 2000 and a
                     // negative one of 0. An unchanged price gives 0 in both, and the bar still
                     // fills a place in the window.
                     positive = tp > previous ? flow : 0.0;
                     negative = tp < previous ? flow : 0.0;
                     previous = tp;
                     return true;
                 });
    SetOutputCounts({&positiveFlow, &negativeFlow, &positiveRatio, &negativeRatio}, count);
    return count;
}

int32_t CalcQMFSeriesAlt(const CSeriesView& high, const CSeriesView& low, const CSeriesView& close,
                         const CSeriesView& volume, CSeries& positiveFlow, CSeries& negativeFlow,
                         CSeries& positiveRatio, CSeries& negativeRatio, int32_t start, int32_t n) {
    const int32_t count = ShortestCount({&high, &low, &close, &volume});
    if (n < 1) return count;
    // Each flow here depends on its own bar alone, so there is no previous price to recover.
    const int32_t from = RecomputeFrom(positiveFlow, start, 0);
    ClearRecomputedBars({&positiveFlow, &negativeFlow, &positiveRatio, &negativeRatio}, start,
                        count);
    RunMoneyFlow(from, count, n, positiveFlow, negativeFlow, positiveRatio, negativeRatio,
                 [&](int32_t b, double& positive, double& negative) {
                     const double h = high.GetValue(b), l = low.GetValue(b), c = close.GetValue(b),
                                  v = volume.GetValue(b);
                     if (!AllPresent(h, l, c, v)) return false;
                     // The close's place in the bar's range, 1 at the high and -1 at the low; a
                     // bar without range gives 0 instead of dividing by 0. High 12, low 8, close
                     // 11 and volume 100 give 0.5 and a positive flow of 50, while close 9 gives
                     // -0.5 and a negative flow stored as 50.
                     const double clv = h == l ? 0.0 : ((c - l) - (h - c)) / (h - l);
                     positive = clv > 0.0 ? v * clv : 0.0;
                     negative = clv < 0.0 ? -v * clv : 0.0;
                     return true;
                 });
    SetOutputCounts({&positiveFlow, &negativeFlow, &positiveRatio, &negativeRatio}, count);
    return count;
}
