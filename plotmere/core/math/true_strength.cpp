#include <cmath>

#include "plotmere/core/math/bar_window.h"
#include "plotmere/core/math/chained_smoothing.h"
#include "plotmere/core/math/recomputed_bars.h"
#include "plotmere/core/math/saved_state.h"
#include "plotmere/core/math/staged_smoothing.h"

using namespace math_detail;

namespace {

using Pair = StagedSmoothing<2>;

struct TsiColours {
    CSeries* out;
    double c1, c2, c3, c4;
    double threshold;
};

// The trend colour's memory: the last histogram that reached the threshold
// (0 before the first, which therefore counts as a turn) and the last colour
// chosen.
struct ColourMemory {
    double recorded = 0.0;
    double colour = kNoValue;

    double Next(const TsiColours& c, double histogram) {
        if (std::fabs(histogram) < c.threshold) return colour;
        if (histogram >= 0.0) {
            colour = recorded <= 0.0 ? c.c3 : c.c1;
        } else {
            colour = recorded >= 0.0 ? c.c4 : c.c2;
        }
        recorded = histogram;
        return colour;
    }
};

// The oscillator ratio * 100 of two pairs of chained averages (TSI a2 / b2,
// the ergodic oscillator o2 / t2) with its signal.
struct RatioOscillator {
    Pair numerator, denominator;
    int32_t signalN;
    double fs;
    double sum = 0.0;
    double signal = 0.0;
    int32_t held = 0;  // values in the signal's seed, signalN once it is seeded

    bool Running() const { return held == signalN; }

    void Save(double state[4]) const {
        state[0] = numerator.e[0];
        state[1] = numerator.e[1];
        state[2] = denominator.e[0];
        state[3] = denominator.e[1];
    }

    void Restore(const double state[4], double lastSignal) {
        numerator.Restore(state);
        denominator.Restore(state + 2);
        signal = lastSignal;
        held = signalN;
    }
};

RatioOscillator NewOscillator(int32_t nA, int32_t nB, int32_t signalN) {
    const Pair pair{Seeding::kSeedNotCounted, {nA, nB}, {SmoothingFactor(nA), SmoothingFactor(nB)}};
    return {pair, pair, signalN, SmoothingFactor(signalN)};
}

struct Outputs {
    BoundedOutput value, signal, histogram;
};

// The latest histogram before bar that reached the threshold; 0 when none
// did.
double RecordedHistogram(const CSeries& histogram, double threshold, int32_t bar) {
    for (int32_t i = bar - 1; i >= 0; --i) {
        const double h = histogram.GetValue(i);
        if (!IsNoValue(h) && std::fabs(h) >= threshold) return h;
    }
    return 0.0;
}

// Where a run with start > 0 continues: the saved bar, once the signal has a
// value before it (the state array holds the averages only). Returns 0 for a
// run from scratch.
int32_t Resume(RatioOscillator& o, const CSeries& value, const CSeries& signal,
               const CSeries& histogram, const TsiColours* colours, ColourMemory& memory,
               int32_t start, int32_t count, const double state[4]) {
    const int32_t from = ResumeFromSavedState(value, start, count, !IsNoValue(state[0]));
    if (from == 0) return 0;
    const double lastSignal = signal.GetLastValid(from - 1);
    if (IsNoValue(lastSignal)) return 0;
    o.Restore(state, lastSignal);
    if (colours) {
        // The colour was written with every histogram: that of the latest one
        // is the last chosen; none chosen means no histogram was recorded.
        int32_t p = from - 1;
        while (p >= 0 && IsNoValue(histogram.GetValue(p))) --p;
        memory.colour = p < 0 ? kNoValue : colours->out->GetValue(p);
        if (!IsNoValue(memory.colour))
            memory.recorded = RecordedHistogram(histogram, colours->threshold, p + 1);
    }
    return from;
}

// Smooths one bar's inputs and writes the bar's outputs.
void Step(RatioOscillator& o, double numeratorIn, double denominatorIn, int32_t bar,
          const Outputs& out, const TsiColours* colours, ColourMemory& memory) {
    o.numerator.Add(numeratorIn);
    if (o.denominator.Add(denominatorIn) != Pair::kRunning) return;
    const double d = o.denominator.e[1];
    if (d == 0.0) return;
    const double v = o.numerator.e[1] / d * 100.0;
    if (!std::isfinite(v)) return;
    out.value.Put(bar, v);
    if (o.held < o.signalN) {
        o.sum += v;
        if (++o.held < o.signalN) return;
        o.signal = o.sum / o.signalN;
    } else {
        o.signal = o.signal + (v - o.signal) * o.fs;
    }
    const double histogram = v - o.signal;
    out.signal.Put(bar, o.signal);
    out.histogram.Put(bar, histogram);
    if (colours) BoundedOutput(*colours->out).Put(bar, memory.Next(*colours, histogram));
}

// Runs the oscillator over bars; inputs.At(bar, numerator, denominator) gives
// false for a bar that does not count, inputs.Begin(bar) readies it for a run
// from bar.
template <class Inputs>
int32_t Run(CSeries& value, CSeries& signal, CSeries& histogram, const TsiColours* colours,
            int32_t start, int32_t count, int32_t nA, int32_t nB, int32_t signalN, double state[4],
            Inputs&& inputs) {
    RatioOscillator o = NewOscillator(nA, nB, signalN);
    ColourMemory memory;
    const int32_t from = Resume(o, value, signal, histogram, colours, memory, start, count, state);
    ClearRecomputedBars({&value, &signal, &histogram}, start, count);
    if (colours) ClearRecomputedBars({colours->out}, start, count);
    inputs.Begin(from);
    const Outputs out{BoundedOutput(value), BoundedOutput(signal), BoundedOutput(histogram)};
    state[0] = kNoValue;
    for (int32_t b = from; b < count; ++b) {
        if (b == count - 1 && o.Running()) o.Save(state);
        double num, den;
        if (inputs.At(b, num, den)) Step(o, num, den, b, out, colours, memory);
    }
    SetOutputCounts({&value, &signal, &histogram}, count);
    if (colours) SetOutputCount(*colours->out, count);
    if (value.GetCount() != count) state[0] = kNoValue;
    return count;
}

// The changes of the present values and their sizes.
struct Changes {
    const CSeriesView& src;
    double previous = kNoValue;

    void Begin(int32_t from) { previous = from > 0 ? src.GetLastValid(from - 1) : kNoValue; }

    bool At(int32_t bar, double& m, double& size) {
        const double x = src.GetValue(bar);
        if (IsNoValue(x)) return false;
        const double p = previous;
        previous = x;
        if (IsNoValue(p)) return false;
        m = x - p;
        size = std::fabs(m);
        return true;
    }
};

// The body C - O and the range H - L of the bars with all four present.
struct Bodies {
    const CSeriesView &open, &high, &low, &close;

    void Begin(int32_t) {}

    bool At(int32_t bar, double& body, double& range) const {
        const double o = open.GetValue(bar), h = high.GetValue(bar), l = low.GetValue(bar),
                     c = close.GetValue(bar);
        if (!AllPresent(o, h, l, c)) return false;
        body = c - o;
        range = h - l;
        return true;
    }
};

bool BadLengths(int32_t nA, int32_t nB, int32_t signalN) {
    return nA < 1 || nB < 1 || signalN < 1;
}

}  // namespace

int32_t CalcTSISeries(const CSeriesView& src, CSeries& tsi, CSeries& signal, CSeries& histogram,
                      CSeries& trendColour, int32_t start, int32_t nA, int32_t nB, int32_t signalN,
                      double c1, double c2, double c3, double c4, double threshold,
                      double state[4]) {
    const int32_t count = src.GetCount();
    if (BadLengths(nA, nB, signalN)) return count;
    const TsiColours colours{&trendColour, c1, c2, c3, c4, threshold};
    return Run(tsi, signal, histogram, &colours, start, count, nA, nB, signalN, state,
               Changes{src});
}

int32_t CalcTSIBasicSeries(const CSeriesView& src, CSeries& tsi, CSeries& signal,
                           CSeries& histogram, int32_t start, int32_t nA, int32_t nB,
                           int32_t signalN, double state[4]) {
    const int32_t count = src.GetCount();
    if (BadLengths(nA, nB, signalN)) return count;
    return Run(tsi, signal, histogram, nullptr, start, count, nA, nB, signalN, state, Changes{src});
}

int32_t CalcErgodicSeries(const CSeriesView& open, const CSeriesView& high, const CSeriesView& low,
                          const CSeriesView& close, CSeries& eo, CSeries& signal,
                          CSeries& histogram, int32_t start, int32_t nA, int32_t nB,
                          int32_t signalN, double state[4]) {
    const int32_t count = ShortestCount({&open, &high, &low, &close});
    if (BadLengths(nA, nB, signalN)) return count;
    return Run(eo, signal, histogram, nullptr, start, count, nA, nB, signalN, state,
               Bodies{open, high, low, close});
}
