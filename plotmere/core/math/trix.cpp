#include <algorithm>
#include <cmath>

#include "plotmere/core/format/log10_safe.h"
#include "plotmere/core/math/bar_window.h"
#include "plotmere/core/math/chained_smoothing.h"
#include "plotmere/core/math/recomputed_bars.h"
#include "plotmere/core/math/saved_state.h"
#include "plotmere/core/math/series_reader.h"
#include "plotmere/core/math/staged_smoothing.h"

using namespace math_detail;

namespace {

using Triple = StagedSmoothing<3>;

template <class R>
double InputAt(const R& src, int32_t bar, bool log) {
    const double x = src.At(bar);
    return log && !IsNoValue(x) ? Log10Safe(x) : x;
}

// Smooths x and gives the change of e3 in percent, 0 when e3 was 0; the
// no-value marker while seeding, and for a change too large for a double
// (e3 next to 0, as the logarithms of prices near 1 are).
double NextTrix(Triple& t, double x) {
    const double previous = t.e[2];
    if (t.Add(x) != Triple::kRunning) return kNoValue;
    if (previous == 0.0) return 0.0;
    const double trix = (t.e[2] - previous) / previous * 100.0;
    return std::isfinite(trix) ? trix : kNoValue;
}

// The bars from b up to end - 1 once e3 and the signal are seeded: the steps
// of NextTrix and of the signal with the averages in registers (the structure
// the seeding steps through would keep them in memory, a store and a load in
// every link of the chain) and the outputs written without a check, every bar
// below end lying inside their capacity. Returns end.
template <class R>
int32_t RunSeededTrix(const R& src, int32_t b, int32_t end, bool log, Triple& t, double fs,
                      double& sig, double* trix, double* signal, double* difference) {
    double e0 = t.e[0], e1 = t.e[1], e2 = t.e[2], s = sig;
    const double f0 = t.factor[0], f1 = t.factor[1], f2 = t.factor[2];
    for (; b < end; ++b) {
        const double x = InputAt(src, b, log);
        if (IsNoValue(x)) continue;
        const double previous = e2;
        e0 = e0 + (x - e0) * f0;
        e1 = e1 + (e0 - e1) * f1;
        e2 = e2 + (e1 - e2) * f2;
        double v = 0.0;
        if (previous != 0.0) {
            v = (e2 - previous) / previous * 100.0;
            if (!std::isfinite(v)) continue;
        }
        trix[b] = v;
        s = s + (v - s) * fs;
        signal[b] = s;
        difference[b] = v - s;
    }
    t.e[0] = e0;
    t.e[1] = e1;
    t.e[2] = e2;
    sig = s;
    return end;
}

}  // namespace

int32_t CalcTRIXSeries(const CSeriesView& src, CSeries& trix, CSeries& signal, CSeries& difference,
                       int32_t start, int32_t n, int32_t signalN, bool log, double state[4]) {
    const int32_t count = src.GetCount();
    if (n < 1 || signalN < 1) return count;
    Triple t = SeedCountedChain(n, n, n);
    const double fs = SmoothingFactor(signalN);
    double sum = 0.0, sig = 0.0;
    int32_t held = 0;  // TRIX values in the signal's seed, signalN once it is seeded
    const int32_t from = ResumeFromSavedState(trix, start, count, !IsNoValue(state[0]));
    if (from > 0) {
        t.Restore(state);
        sig = state[3];
        held = signalN;
    }
    ClearRecomputedBars({&trix, &signal, &difference}, start, count);
    const BoundedOutput outTrix(trix), outSignal(signal), outDifference(difference);
    state[0] = kNoValue;
    // The seeded stretch stops before the last bar, whose state is saved, and
    // at the first bar outside an output.
    const int32_t seededEnd =
        std::min({trix.GetCapacity(), signal.GetCapacity(), difference.GetCapacity(), count - 1});
    WithReader(src, [&](const auto& r) {
        const auto step = [&](int32_t b) {
            if (b == count - 1 && held == signalN) {
                for (int32_t s = 0; s < 3; ++s) state[s] = t.e[s];
                state[3] = sig;
            }
            const double x = InputAt(r, b, log);
            if (IsNoValue(x)) return;
            const double v = NextTrix(t, x);
            if (IsNoValue(v)) return;
            outTrix.Put(b, v);
            if (held < signalN) {
                sum += v;
                if (++held < signalN) return;
                sig = sum / signalN;
            } else {
                sig = sig + (v - sig) * fs;
            }
            outSignal.Put(b, sig);
            outDifference.Put(b, v - sig);
        };
        for (int32_t b = from; b < count;) {
            if (held == signalN && b < seededEnd)
                b = RunSeededTrix(r, b, seededEnd, log, t, fs, sig, trix.GetBuffer(),
                                  signal.GetBuffer(), difference.GetBuffer());
            else
                step(b++);
        }
    });
    SetOutputCounts({&trix, &signal, &difference}, count);
    // A count cut short by a small buffer no longer names the saved bar.
    if (trix.GetCount() != count) state[0] = kNoValue;
    return count;
}

int32_t CalcTRIXSeriesAlt(const CSeriesView& src, CSeries& trix, CSeries& lagged,
                          CSeries& difference, int32_t start, int32_t n, int32_t lag, bool log,
                          double state[3]) {
    const int32_t count = src.GetCount();
    if (n < 1) return count;
    Triple t = SeedCountedChain(n, n, n);
    const int32_t from = ResumeFromSavedState(trix, start, count, !IsNoValue(state[0]));
    if (from > 0) t.Restore(state);
    ClearRecomputedBars({&trix, &lagged, &difference}, start, count);
    const BoundedOutput outTrix(trix), outLagged(lagged), outDifference(difference);
    state[0] = kNoValue;
    WithReader(src, [&](const auto& r) {
        for (int32_t b = from; b < count; ++b) {
            if (b == count - 1 && t.Seeded()) {
                for (int32_t s = 0; s < 3; ++s) state[s] = t.e[s];
            }
            const double x = InputAt(r, b, log);
            if (IsNoValue(x)) continue;
            const double v = NextTrix(t, x);
            if (IsNoValue(v)) continue;
            outTrix.Put(b, v);
            // A negative lag would read a bar not yet computed.
            const double earlier = lag < 0 ? kNoValue : outTrix.Get(static_cast<int64_t>(b) - lag);
            if (IsNoValue(earlier)) continue;
            outLagged.Put(b, earlier);
            outDifference.Put(b, v - earlier);
        }
    });
    SetOutputCounts({&trix, &lagged, &difference}, count);
    if (trix.GetCount() != count) state[0] = kNoValue;
    return count;
}
