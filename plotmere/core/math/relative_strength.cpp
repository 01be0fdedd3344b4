#include "plotmere/core/math/relative_strength.h"

#include <algorithm>

#include "plotmere/core/math/bounded_output.h"
#include "plotmere/core/math/branchless.h"
#include "plotmere/core/math/saved_state.h"
#include "plotmere/core/math/series_reader.h"

using namespace math_detail;

namespace {

struct Averages {
    double gain = 0.0;
    double loss = 0.0;
};

// n - 1 changes divided by n, as the studies have always seeded it.
template <class R>
Averages Seed(const R& src, int32_t n) {
    Averages a;
    double p = kNoValue;  // the last present value before the bar
    for (int32_t b = 0; b < std::min(n, src.Count()); ++b) {
        const double x = src.At(b);
        if (IsNoValue(x)) continue;
        if (!IsNoValue(p)) {
            a.gain += std::max(x - p, 0.0);
            a.loss += std::max(p - x, 0.0);
        }
        p = x;
    }
    a.gain /= n;
    a.loss /= n;
    return a;
}

double Rsi(const Averages& a) {
    if (a.loss == 0.0) return a.gain == 0.0 ? kNoValue : 100.0;
    return 100.0 - 100.0 / (a.gain / a.loss + 1.0);
}

// Smooths from bar `from` to `to` - 1 (below the source count); previous is
// the last present value before `from`. The loop works on copies: the writes
// to the output could alias the caller's variables and would force them
// through memory on every bar.
template <class R>
void Smooth(const R& src, const OffsetOutput& out, int32_t from, int32_t to, int32_t n,
            Averages& averages, double& last) {
    Averages a = averages;
    double previous = last;
    for (int32_t b = from; b < to; ++b) {
        const double x = src.At(b);
        if (IsNoValue(x)) continue;
        const double p = previous;
        previous = x;
        if (IsNoValue(p)) continue;
        const double d = x - p;
        // Rises and falls come at random: masks, not a branch a bar.
        a.gain = (NotBelowZero(d) + a.gain * (n - 1)) / n;
        a.loss = (NotBelowZero(-d) + a.loss * (n - 1)) / n;
        if (b < out.End()) out.Put(b, Rsi(a));
    }
    averages = a;
    last = previous;
}

}  // namespace

int32_t CalcRSISeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                      double& avgGain, double& avgLoss) {
    const int32_t count = src.GetCount();
    if (n < 1) return count;
    int32_t from = ResumeFromSavedState(dst, start, count, !IsNoValue(avgGain));
    Averages a{avgGain, avgLoss};
    avgGain = kNoValue;
    WithReader(src, [&](const auto& r) {
        if (from == 0) {
            a = Seed(r, n);
            from = n;
        }
        if (from >= count) return;
        const OffsetOutput out(dst, 0);
        double previous = src.GetLastValid(from - 1);
        Smooth(r, out, from, count - 1, n, a, previous);
        // The averages before the last bar, which a tick recomputes.
        avgGain = a.gain;
        avgLoss = a.loss;
        Smooth(r, out, std::max(from, count - 1), count, n, a, previous);
    });
    SetOutputCount(dst, count);
    // A count cut short by a small buffer no longer names the saved bar.
    if (dst.GetCount() != count) avgGain = kNoValue;
    return count;
}
