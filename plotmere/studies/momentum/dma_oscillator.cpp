/*
 * Computes the oscillator and its buy and sell marks in one pass over the bars. Instead of
 * searching the filter's window again at each bar, it remembers the latest bar that clears each
 * signal, which is enough because the window ends just before the current bar. A run with a later
 * start first rebuilds that memory from the oscillator values already stored.
 */
#include "plotmere/studies/momentum/dma_oscillator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLog10Of2 = 0.30102999566398119523;

double Log10(double x) {
    return std::log2(x) * kLog10Of2;
}

bool Usable(double x) {
    return !IsNoValue(x) && x > 0.0;
}

void Put(CSeries& out, int32_t bar, double value) {
    if (bar < out.GetCapacity()) out.GetBuffer()[bar] = value;
}

// The latest earlier bars that clear a buy (a negative oscillator or none)
// and a sell (a positive one or none).
struct Clearing {
    int32_t buy = -1;
    int32_t sell = -1;

    void Note(int32_t bar, double oscillator) {
        if (IsNoValue(oscillator) || oscillator < 0.0) buy = bar;
        if (IsNoValue(oscillator) || oscillator > 0.0) sell = bar;
    }
    // Whether a bar of the filter's window (the filter - 1 bars before) clears.
    static bool Within(int32_t latest, int32_t bar, int32_t filter) {
        // With filter 3 at bar 10 the window begins at bar 8, so a clearing bar 8 or 9 blocks the
        // signal and bar 7 does not. The lower bound of 0 keeps the initial -1 from counting as a
        // clearing bar.
        return latest >= std::max(0, bar - filter + 1);
    }
};

}  // namespace

int32_t CalcDMAOscillator(const CSeriesView& price, const CSeriesView& upper,
                          const CSeriesView& lower, CSeries& oscillator, CSeries* signal,
                          int32_t start, int32_t buyFilter, int32_t sellFilter) {
    const int32_t count = price.GetCount();
    const int32_t from = std::clamp(start, 0, count);
    Clearing clearing;
    // The wider filter decides how far back to read: filters 3 and 5 with start 10 need bars 6 to
    // 9.
    const int32_t window = std::max({buyFilter, sellFilter, 1});
    for (int32_t j = std::max(0, from - window + 1); j < from; ++j)
        clearing.Note(j, oscillator.GetValue(j));

    for (int32_t i = from; i < count; ++i) {
        const double p = price.GetValue(i);
        const double a = upper.GetValue(i);
        const double b = lower.GetValue(i);
        double value = kNoValue;
        int32_t mark = 0;
        if (Usable(p) && Usable(a) && Usable(b)) {
            if (p > a) {
                value = Log10(p) - Log10(a);
                mark = Clearing::Within(clearing.buy, i, buyFilter) ? 0 : 1;
            } else if (p < b) {
                value = Log10(p) - Log10(b);
                mark = Clearing::Within(clearing.sell, i, sellFilter) ? 0 : 2;
            }
        }
        Put(oscillator, i, value);
        if (signal) Put(*signal, i, mark);
        clearing.Note(i, value);
    }
    oscillator.SetCount(count);
    if (signal) signal->SetCount(count);
    return count;
}
