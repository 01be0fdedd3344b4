#include "plotmere/core/math/range_oscillators.h"

#include <algorithm>
#include <type_traits>

#include "plotmere/core/math/bar_window.h"
#include "plotmere/core/math/recomputed_bars.h"
#include "plotmere/core/math/series_reader.h"
#include "plotmere/core/math/window_lanes.h"

using namespace math_detail;

namespace {

// The mean of the values at bar and the n - 1 bars before it, or the marker
// when any of them is missing: the old code divided partial sums by n, which
// pulled the first values of every run (and every bar after a gap) toward 0.
double FullWindowMean(const BoundedOutput& values, int32_t bar, int32_t n) {
    if (bar - n + 1 < 0) return kNoValue;
    double sum = 0.0;
    for (int32_t i = bar; i > bar - n; --i) {
        const double v = values.Get(i);
        if (IsNoValue(v)) return kNoValue;
        sum += v;
    }
    return sum / n;
}

template <class R>
auto Highest(const R& high) {
    return MovingExtreme(high, [](double x, double v) { return x > v; });
}

template <class R>
auto Lowest(const R& low) {
    return MovingExtreme(low, [](double x, double v) { return x < v; });
}

// Calls at(bar, close, range) in bar order for every bar from `from` on with
// high, low and close present, range being the bar's high and low widened by
// those of the n - 1 bars before it. From stored series many bars' ranges are
// found at a time and handed to chunk(first, bars, highest, lowest), which
// deals with as many of those bars as it can at once and returns how many
// (the rest go to at).
template <class R, class At, class Chunk>
void ForEachRange(const R& highs, const R& lows, const R& closes, int32_t from, int32_t count,
                  int32_t n, At&& at, Chunk&& chunk) {
    auto highest = Highest(highs);
    auto lowest = Lowest(lows);
    const auto one = [&](int32_t i) {
        const double h = highs.At(i), l = lows.At(i), c = closes.At(i);
        // Bar i itself cannot widen a range that starts from it.
        if (AllPresent(h, l, c))
            at(i, c, WidenByExtremes(highest, lowest, i - n + 1, i - 1, {h, l}));
    };
    int32_t i = from;
    if constexpr (std::is_same_v<R, BufferReader>) {
        for (; i < count && i < n - 1; ++i) one(i);
        // From bar n - 1 on every window lies in the buffers.
        constexpr int32_t kBarsARange = 256;
        double high[kBarsARange], low[kBarsARange];
        while (i < count) {
            const int32_t done = RangesOf(highs.values + i, lows.values + i,
                                          std::min(count - i, kBarsARange), n, high, low);
            if (done == 0) break;
            for (int32_t k = chunk(i, done, high, low); k < done; ++k) {
                const double c = closes.At(i + k);
                if (AllPresent(highs.At(i + k), lows.At(i + k), c))
                    at(i + k, c, HighLow{high[k], low[k]});
            }
            i += done;
        }
    }
    for (; i < count; ++i) one(i);
}

template <class R, class At>
void ForEachRange(const R& highs, const R& lows, const R& closes, int32_t from, int32_t count,
                  int32_t n, At&& at) {
    ForEachRange(highs, lows, closes, from, count, n, at,
                 [](int32_t, int32_t, const double*, const double*) { return 0; });
}

double QnsK(const CSeriesView& high, const CSeriesView& low, double c, int32_t bar, int32_t n,
            bool invert) {
    const HighLow r = WidenOverBars(high, low, bar - n + 1, bar, {c, c});
    const double k = c > r.low && r.high != r.low ? (c - r.low) / (r.high - r.low) * 100.0 : 0.0;
    return invert ? 100.0 - k : k;
}

}  // namespace

int32_t CalcStochasticSeries(const CSeriesView& high, const CSeriesView& low,
                             const CSeriesView& close, CSeries& k, CSeries& d, CSeries& slowD,
                             int32_t start, int32_t kN, int32_t dN, int32_t slowN) {
    const int32_t count = ShortestCount({&high, &low, &close});
    if (kN < 1 || dN < 1 || slowN < 1) return count;
    const BoundedOutput outK(k), outD(d), outSlow(slowD);
    const auto at = [&](int32_t i, double c, HighLow r) {
        outK.Put(i, r.high == r.low ? 100.0 : (c - r.low) / (r.high - r.low) * 100.0);
        outD.Put(i, FullWindowMean(outK, i, dN));
        outSlow.Put(i, FullWindowMean(outD, i, slowN));
    };
    // Whole chunks in lanes once every window they read lies in the outputs,
    // and only for three outputs of their own: the lanes write each line
    // for the chunk before reading it.
    const bool inLanes =
        std::min({k.GetCapacity(), d.GetCapacity(), slowD.GetCapacity()}) >= count &&
        k.GetBuffer() != d.GetBuffer() && d.GetBuffer() != slowD.GetBuffer() &&
        k.GetBuffer() != slowD.GetBuffer();
    const int32_t firstInLanes = std::max({kN, dN, slowN}) - 1;
    WithReaders(
        [&](const auto& highs, const auto& lows, const auto& closes) {
            ForEachRange(highs, lows, closes, RecomputeFrom(k, start, 0), count, kN, at,
                         [&](int32_t i, int32_t bars, const auto* highest, const auto* lowest) {
                             if constexpr (!std::is_same_v<decltype(highs), const BufferReader&>)
                                 return 0;
                             else if (!inLanes || i < firstInLanes)
                                 return 0;
                             else
                                 return StochasticsOf(highs.values + i, lows.values + i,
                                                      closes.values + i, highest, lowest, bars, dN,
                                                      slowN, k.GetBuffer() + i, d.GetBuffer() + i,
                                                      slowD.GetBuffer() + i);
                         });
        },
        high, low, close);
    SetOutputCounts({&k, &d, &slowD}, count);
    return count;
}

int32_t CalcWilliamsRSeries(const CSeriesView& high, const CSeriesView& low,
                            const CSeriesView& close, CSeries& dst, int32_t end, int32_t n,
                            bool positive) {
    const int32_t count = ShortestCount({&high, &low, &close});
    if (n < 1) return count;
    const BoundedOutput out(dst);
    const auto put = [&](int32_t i, double c, HighLow w) {
        // A window without range has no place for the close to be in.
        if (w.high == w.low) {
            out.Put(i, kNoValue);
            return;
        }
        const double r = (w.high - c) / (w.high - w.low) * 100.0;
        out.Put(i, positive ? 100.0 - r : -r);
    };
    WithReaders(
        [&](const auto& highs, const auto& lows, const auto& closes) {
            ForEachRange(highs, lows, closes, RecomputeFrom(dst, end, n - 1), count, n, put);
        },
        high, low, close);
    SetOutputCount(dst, count);
    return count;
}

int32_t CalcQNSSeries(const CSeriesView& high1, const CSeriesView& low1, const CSeriesView& close1,
                      const CSeriesView& high2, const CSeriesView& low2, const CSeriesView& close2,
                      CSeries& dst, int32_t start, int32_t nA, bool invert1, int32_t nB,
                      bool invert2) {
    const int32_t count = ShortestCount({&high1, &low1, &close1, &high2, &low2, &close2});
    if (nA < 1 || nB < 1) return count;
    const BoundedOutput out(dst);
    const int32_t first = RecomputeFrom(dst, start, std::max(nA, nB) - 1);
    // A close that went missing since the last run must not leave that
    // run's value behind.
    if (start > 0) ClearSlots(dst, first, count);
    for (int32_t i = first; i < count; ++i) {
        const double c1 = close1.GetValue(i), c2 = close2.GetValue(i);
        if (!AllPresent(c1, c2)) continue;
        out.Put(i, QnsK(high1, low1, c1, i, nA, invert1) - QnsK(high2, low2, c2, i, nB, invert2));
    }
    SetOutputCount(dst, count);
    return count;
}
