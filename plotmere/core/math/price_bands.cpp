/*
 * Computes Bollinger, envelope and acceleration bands. The first two let the moving average code
 * write the average series and then read it back to place the bands, so that order matters; the
 * third keeps running sums of its own. The first bar to recompute is taken from the upper series,
 * and the band counts are set last. Bollinger has several routes to the same deviation, from many
 * bars at once to a single one, each continuing at the bar where the one before stopped.
 */
#include "plotmere/core/math/price_bands.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "plotmere/core/math/band_lanes.h"
#include "plotmere/core/math/bar_window.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/series_reader.h"
#include "plotmere/core/math/window_anchor.h"
#include "plotmere/core/math/window_lanes.h"

using namespace math_detail;

namespace {

// The caller must see to it that m and the bar's own value are present; only the earlier values
// are tested here. The bar's own square comes first, then the window from oldest to newest, the
// order SquaredDeviations4 also follows, since another order could round differently.
template <class R>
double SquaredDeviations(const R& src, int32_t bar, int32_t n, double m) {
    const double x = src.At(bar);
    double s = (x - m) * (x - m);
    for (int32_t i = std::max(0, bar - n + 1); i < bar; ++i) {
        const double v = src.At(i);
        if (!IsNoValue(v)) s += (v - m) * (v - m);
    }
    return s;
}

// The squared deviations from one bar's mean m, begun with the bar's own.
struct SquaresLane {
    double m;
    double s;

    SquaresLane(double mean, double x) : m(mean), s((x - mean) * (x - mean)) {}
    void Add(double v) {
        if (!IsNoValue(v)) s += (v - m) * (v - m);
    }
};

// SquaredDeviations of four bars whose windows lie wholly at or after bar 0,
// each summed in its own order: the four sums run side by side instead of one
// chain of additions after another (plain variables keep them in registers).
// A lane whose mean or value is missing computes a number nobody reads.
template <class R>
void SquaredDeviations4(const R& src, int32_t bar, int32_t n, const double* m, double* s) {
    SquaresLane l0(m[0], src.At(bar)), l1(m[1], src.At(bar + 1)), l2(m[2], src.At(bar + 2)),
        l3(m[3], src.At(bar + 3));
    // Step i gives lane j bar i + j, so each lane covers its own n - 1 earlier bars. With bar 10
    // and n 3, i takes 8 and 9, and l3 adds bars 11 and 12 to its own bar 13.
    for (int32_t i = bar - n + 1; i < bar; ++i) {
        l0.Add(src.At(i));
        l1.Add(src.At(i + 1));
        l2.Add(src.At(i + 2));
        l3.Add(src.At(i + 3));
    }
    s[0] = l0.s;
    s[1] = l1.s;
    s[2] = l2.s;
    s[3] = l3.s;
}

template <class R>
void RunBollinger(const R& src, const CSeries& average, const BoundedOutput& upper,
                  const BoundedOutput& lower, int32_t from, int32_t n, double k) {
    // The average was just written: read straight from its buffer.
    const double* averages = average.GetBuffer();
    const int32_t averaged = average.GetCount();
    const auto mean = [&](int32_t i) { return i < averaged ? averages[i] : kNoValue; };
    const auto putDeviation = [&](int32_t i, double m, double dev) {
        upper.Put(i, m + dev);
        lower.Put(i, m - dev);
    };
    // Divides by n - 1 even when the window has missing values; CalcBollingerSeries ensures n >=
    // 2. Values 1, 2, 3 with n 3 have mean 2 and squares 2, so the deviation is 1 and k 2 puts the
    // bands at 4 and 0.
    const auto put = [&](int32_t i, double m, double squares) {
        putDeviation(i, m, std::sqrt(squares / (n - 1)) * k);
    };
    const int32_t count = src.Count();
    int32_t i = from;
    // Windows that would begin before bar 0 go one at a time, as SquaredDeviations clamps its
    // start; the routes below read from i - n + 1 unclamped.
    for (; i < count && i < n - 1; ++i) {
        const double m = mean(i);
        if (AllPresent(m, src.At(i))) put(i, m, SquaredDeviations(src, i, n, m));
    }
    if constexpr (std::is_same_v<R, BufferReader>) {
        // Many bars at a time; i >= n - 1, so every window lies in the buffer.
        constexpr int32_t kChunk = 256;
        double deviations[kChunk];
        const int32_t end = std::min(count, averaged);
        const int64_t banded =
            std::min({static_cast<int64_t>(end), upper.Capacity(), lower.Capacity()});
        if (banded > i)
            i += BandsOf(src.values + (i - n + 1), static_cast<int32_t>(banded - i), n,
                         averages + i, k, upper.Slots(i), lower.Slots(i));
        while (i < end) {
            const int32_t done = DeviationsOf(src.values + (i - n + 1), std::min(end - i, kChunk),
                                              n, averages + i, k, deviations);
            // No progress leaves the remaining bars to the loops after this block; without the
            // break the while would never end.
            if (done == 0) break;
            for (int32_t lane = 0; lane < done; ++lane) {
                const double m = averages[i + lane];
                if (AllPresent(m, src.At(i + lane))) putDeviation(i + lane, m, deviations[lane]);
            }
            i += done;
        }
    }
    for (; i + 4 <= count; i += 4) {
        const double m[4] = {mean(i), mean(i + 1), mean(i + 2), mean(i + 3)};
        double squares[4];
        SquaredDeviations4(src, i, n, m, squares);
        for (int32_t lane = 0; lane < 4; ++lane)
            if (AllPresent(m[lane], src.At(i + lane))) put(i + lane, m[lane], squares[lane]);
    }
    for (; i < count; ++i) {
        const double m = mean(i);
        if (AllPresent(m, src.At(i))) put(i, m, SquaredDeviations(src, i, n, m));
    }
}

struct AccTerms {
    double upper = 0.0;
    double lower = 0.0;
    double middle = 0.0;

    void Add(const AccTerms& t) {
        upper += t.upper;
        lower += t.lower;
        middle += t.middle;
    }
    void Remove(const AccTerms& t) {
        upper -= t.upper;
        lower -= t.lower;
        middle -= t.middle;
    }
};

enum class AccBar { kMissing, kNoWidth, kTerms };

struct AccInputs {
    const CSeriesView& high;
    const CSeriesView& low;
    const CSeriesView& third;

    AccBar TermsAt(int32_t i, AccTerms& t) const {
        const double h = high.GetValue(i), l = low.GetValue(i), x = third.GetValue(i);
        if (!AllPresent(h, l, x)) return AccBar::kMissing;
        if (h + l == 0.0) return AccBar::kNoWidth;
        // For h 12 and l 8, w is 4 / 10 = 0.4, so the upper term is 12 * 1.8 = 21.6 and the lower
        // one 8 * 0.2 = 1.6.
        const double w = (h - l) / ((h + l) * 0.5);
        t = {h * (1.0 + 2.0 * w), l * (1.0 - 2.0 * w), x};
        return AccBar::kTerms;
    }
};

// The running sums of up to n - 1 bars with terms before bar, summed oldest
// first as a run from bar 0 sums them, and the bar from which the oldest is
// searched.
struct AccWindow {
    AccTerms sum;
    int32_t held = 0;
    int32_t oldest = 0;
};

AccWindow AccWindowBefore(const AccInputs& in, int32_t bar, int32_t keep) {
    AccWindow w;
    w.oldest = bar;
    AccTerms t;
    // Counts bars with terms, so it may reach back further than keep bars. This loop runs newest
    // first, so the adding waits for the next one, which goes in the order that a full run adds.
    for (int32_t i = bar - 1; i >= 0 && w.held < keep; --i) {
        if (in.TermsAt(i, t) != AccBar::kTerms) continue;
        ++w.held;
        w.oldest = i;
    }
    for (int32_t i = w.oldest; i < bar; ++i)
        if (in.TermsAt(i, t) == AccBar::kTerms) w.sum.Add(t);
    return w;
}

struct AccOutputs {
    BoundedOutput upper, lower, middle;

    void Put(int32_t i, double u, double l, double m) const {
        upper.Put(i, u);
        lower.Put(i, l);
        middle.Put(i, m);
    }
};

// Like the simple average, the sums are rebuilt at fixed anchor bars so that a
// resumed run adds and removes exactly what a full run did.
void RunAccBands(const AccInputs& in, const AccOutputs& out, int32_t from, int32_t count,
                 int32_t n) {
    const int32_t spacing = AnchorSpacing(n);
    // Begins at the anchor, not at from: the bars between are replayed without writing, so that
    // the sums reach from with the rounding of a full run.
    for (int32_t anchor = AnchorAtOrBefore(from, spacing); anchor < count;) {
        const int32_t blockEnd = NextAnchor(anchor, spacing, count);
        AccWindow w = AccWindowBefore(in, anchor, n - 1);
        AccTerms t;
        for (int32_t b = anchor; b < blockEnd; ++b) {
            const AccBar kind = in.TermsAt(b, t);
            if (kind == AccBar::kNoWidth && b >= from) out.Put(b, kNoValue, kNoValue, kNoValue);
            if (kind != AccBar::kTerms) continue;
            w.sum.Add(t);
            if (++w.held < n) continue;
            if (b >= from) out.Put(b, w.sum.upper / n, w.sum.lower / n, w.sum.middle / n);
            while (in.TermsAt(w.oldest, t) != AccBar::kTerms) ++w.oldest;
            // t now holds the oldest bar's terms, as the search above overwrote those of b. That
            // search ends at b at the latest, since b has terms itself. Removing them leaves n - 1
            // bars held for the next one.
            w.sum.Remove(t);
            ++w.oldest;
            --w.held;
        }
        anchor = blockEnd;
    }
}

}  // namespace

int32_t CalcBollingerSeries(const CSeriesView& src, CSeries& average, CSeries& upper,
                            CSeries& lower, int32_t end, int32_t n, double k) {
    const int32_t count = src.GetCount();
    if (n < 1) return count;
    const int32_t from = RecomputeFrom(upper, end, n - 1);
    // Has to run before RunBollinger, which reads the new averages straight from the buffer.
    // Unless end is positive the average is computed from scratch, although the bands begin at
    // from.
    CalcSMASeries(src, average, end > 0 ? from : 0, n, 0);
    // With n < 2 there is no degree of freedom: no deviation, no band.
    if (n >= 2) {
        const BoundedOutput outUpper(upper), outLower(lower);
        WithReader(
            src, [&](const auto& r) { RunBollinger(r, average, outUpper, outLower, from, n, k); });
    }
    SetOutputCounts({&upper, &lower}, count);
    return count;
}

int32_t CalcEnvelopeSeries(const CSeriesView& src, CSeries& average, CSeries& upper, CSeries& lower,
                           int32_t start, int32_t n, int32_t offset, int32_t averageType,
                           double percentUp, double percentDown) {
    const int32_t from = RecomputeFrom(upper, start, 0, offset);
    CalcMASeriesByType(src, average, start > 0 ? from : 0, n, offset, averageType);
    const int32_t count = average.GetCount();
    const BoundedOutput outUpper(upper), outLower(lower);
    // from is a source bar, while its average sits offset slots later: from 10 with offset 3
    // begins at slot 13. A negative offset can lead below 0, hence the clamp.
    for (int32_t i = std::max(0, from + offset); i < count; ++i) {
        const double m = average.GetValue(i);
        if (IsNoValue(m)) continue;
        outUpper.Put(i, m + m * percentUp * 0.01);
        outLower.Put(i, m - m * percentDown * 0.01);
    }
    SetOutputCounts({&upper, &lower}, count);
    return src.GetCount();
}

int32_t CalcAccBandsSeries(const CSeriesView& high, const CSeriesView& low,
                           const CSeriesView& third, CSeries& upper, CSeries& lower,
                           CSeries& middle, int32_t start, int32_t n) {
    const int32_t count = ShortestCount({&high, &low, &third});
    // Returns before any output or count is touched, and keeps a zero n away from the divisions in
    // RunAccBands.
    if (n < 1) return count;
    RunAccBands({high, low, third},
                {BoundedOutput(upper), BoundedOutput(lower), BoundedOutput(middle)},
                RecomputeFrom(upper, start, 0), count, n);
    SetOutputCounts({&upper, &lower, &middle}, count);
    return count;
}
