#include "plotmere/core/math/relative_strength.h"

#include <algorithm>

#include "plotmere/core/math/bounded_output.h"
#include "plotmere/core/math/saved_state.h"

using namespace math_detail;

namespace {

struct Averages {
    double gain = 0.0;
    double loss = 0.0;
};

// n - 1 changes divided by n, as the studies have always seeded it.
Averages Seed(const CSeriesView& src, int32_t n) {
    Averages a;
    for (int32_t b = 1; b < std::min(n, src.GetCount()); ++b) {
        const double x = src.GetValue(b);
        const double p = src.GetLastValid(b - 1);
        if (IsNoValue(x) || IsNoValue(p)) continue;
        a.gain += std::max(x - p, 0.0);
        a.loss += std::max(p - x, 0.0);
    }
    a.gain /= n;
    a.loss /= n;
    return a;
}

double Rsi(const Averages& a) {
    if (a.loss == 0.0) return a.gain == 0.0 ? kNoValue : 100.0;
    return 100.0 - 100.0 / (a.gain / a.loss + 1.0);
}

}  // namespace

int32_t CalcRSISeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                      double& avgGain, double& avgLoss) {
    const int32_t count = src.GetCount();
    if (n < 1) return count;
    int32_t from = ResumeFromSavedState(dst, start, count, !IsNoValue(avgGain));
    Averages a{avgGain, avgLoss};
    if (from == 0) {
        a = Seed(src, n);
        from = n;
    }
    avgGain = kNoValue;
    const BoundedOutput out(dst);
    double previous = src.GetLastValid(std::min(from, count) - 1);
    for (int32_t b = from; b < count; ++b) {
        if (b == count - 1) {
            avgGain = a.gain;
            avgLoss = a.loss;
        }
        const double x = src.GetValue(b);
        if (IsNoValue(x)) continue;
        const double p = previous;
        previous = x;
        if (IsNoValue(p)) continue;
        const double d = x - p;
        a.gain = (std::max(d, 0.0) + a.gain * (n - 1)) / n;
        a.loss = (std::max(-d, 0.0) + a.loss * (n - 1)) / n;
        out.Put(b, Rsi(a));
    }
    SetOutputCount(dst, count);
    // A count cut short by a small buffer no longer names the saved bar.
    if (dst.GetCount() != count) avgGain = kNoValue;
    return count;
}
