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
    WithReader(src, [&](const auto& r) {
        for (int32_t b = from; b < count; ++b) {
            if (b == count - 1 && held == signalN) {
                for (int32_t s = 0; s < 3; ++s) state[s] = t.e[s];
                state[3] = sig;
            }
            const double x = InputAt(r, b, log);
            if (IsNoValue(x)) continue;
            const double v = NextTrix(t, x);
            if (IsNoValue(v)) continue;
            outTrix.Put(b, v);
            if (held < signalN) {
                sum += v;
                if (++held < signalN) continue;
                sig = sum / signalN;
            } else {
                sig = sig + (v - sig) * fs;
            }
            outSignal.Put(b, sig);
            outDifference.Put(b, v - sig);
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
