/*
 * Builds the bands in a fixed chain in which each step reads the series an earlier one wrote:
 * typical price and move first, then the summed, scaled and smoothed move, then the averages of
 * the typical price. The last loop joins both branches into the upper and lower lines and blanks
 * the bars that get no band. No state is kept between calls.
 */
#include "plotmere/core/math/volatility_bands.h"

#include "plotmere/core/math/bar_window.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/series_transforms.h"

using namespace math_detail;

void CalcTypicalPriceMoveSeries(const CSeriesView& high, const CSeriesView& low,
                                const CSeriesView& third, CSeries& typicalPrice, CSeries& move) {
    const int32_t count = ShortestCount({&high, &low, &third});
    const BoundedOutput outTp(typicalPrice), outMove(move);
    double lastTp = kNoValue, lastLow = kNoValue;
    for (int32_t i = 0; i < count; ++i) {
        const double h = high.GetValue(i), l = low.GetValue(i), x = third.GetValue(i);
        if (!AllPresent(h, l, x)) {
            outTp.Put(i, kNoValue);
            outMove.Put(i, kNoValue);
            continue;
        }
        const double tp = (h + l + x) * 0.3333333333333333;
        outTp.Put(i, tp);
        // Bars with H, L and third of 12, 9, 12 and then 15, 12, 15 have typical prices 11 and 14,
        // so the second move is 14 - 9 = 5. An incomplete bar leaves lastTp and lastLow alone, so
        // the next complete bar is compared across the gap.
        if (IsNoValue(lastTp))
            outMove.Put(i, kNoValue);
        else
            outMove.Put(i, tp >= lastTp ? tp - lastLow : lastTp - l);
        lastTp = tp;
        lastLow = l;
    }
    SetOutputCounts({&typicalPrice, &move}, count);
}

void CalcVolatilityBandsSeries(const CSeriesView& source, const CSeriesView& high,
                               const CSeriesView& low, CSeries& typicalPrice, CSeries& move,
                               CSeries& averageMove, CSeries& smoothedMove, CSeries& lowerWidth,
                               CSeries& ema1, CSeries& ema2, CSeries& upper, CSeries& lower,
                               CSeries& median, int32_t nAvg, int32_t nMove, double factor,
                               double lowerRatio) {
    CalcTypicalPriceMoveSeries(high, low, source, typicalPrice, move);
    CalcSumSeries(move, nMove, averageMove);
    if (nMove != 0) {
        const BoundedOutput sums(averageMove);
        for (int32_t i = 0; i < averageMove.GetCount(); ++i) {
            const double v = sums.Get(i);
            // Rewrites the sum in place: 20 over nMove = 4 with factor 1.5 becomes 7.5.
            if (!IsNoValue(v)) sums.Put(i, v / nMove * factor);
        }
    }
    CalcEMASeries(averageMove, smoothedMove, 0, nAvg, 0);
    ScaleSeries(smoothedMove, lowerRatio, lowerWidth);
    CalcEMASeries(typicalPrice, ema1, 0, nAvg, 0);
    CalcEMASeries(ema1, ema2, 0, nAvg, 0);
    CalcSMASeries(ema1, median, 0, nAvg, 0);

    // Widened to 64 bits before multiplying so that large lengths cannot overflow. With nAvg = 10
    // and nMove = 5 this is 40, and bar 41 is the first that can get a band.
    const int64_t warmUp = 3 * static_cast<int64_t>(nAvg) + 2 * static_cast<int64_t>(nMove);
    const BoundedOutput outUpper(upper), outLower(lower), outMedian(median);
    const int32_t count = ema2.GetCount();
    for (int32_t i = 0; i < count; ++i) {
        const double e = ema2.GetValue(i);
        const double up = smoothedMove.GetValue(i), down = lowerWidth.GetValue(i);
        // The old code added the smoothed move without looking: a bar whose move
        // had no value got a band at the marker's distance, i.e. on EMA2.
        if (i > warmUp && AllPresent(e, up, down)) {
            outUpper.Put(i, up + e);
            outLower.Put(i, e - down);
            continue;
        }
        outUpper.Put(i, kNoValue);
        outLower.Put(i, kNoValue);
        // The median was already written by CalcSMASeries, so it is only blanked here; bars with a
        // band keep it through the continue above.
        outMedian.Put(i, kNoValue);
    }
    SetOutputCounts({&upper, &lower}, count);
}
