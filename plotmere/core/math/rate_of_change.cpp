#include "plotmere/core/math/rate_of_change.h"

#include "plotmere/core/math/bar_window.h"

using namespace math_detail;

namespace {

template <class Change>
int32_t ChangeOverBars(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                       Change change) {
    const int32_t count = src.GetCount();
    if (n < 1) return count;
    const BoundedOutput out(dst);
    for (int32_t b = RecomputeFrom(dst, start, n); b < count; ++b) {
        // A bar without a change is emptied: its input may have gone
        // missing since the last run wrote it.
        const double x = src.GetValue(b);
        const double old = IsNoValue(x) ? kNoValue : src.GetLastValid(b - n);
        out.Put(b, IsNoValue(old) ? kNoValue : change(x, old));
    }
    SetOutputCount(dst, count);
    return count;
}

}  // namespace

int32_t CalcROCSeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n) {
    return ChangeOverBars(src, dst, start, n, [](double x, double old) {
        return old == 0.0 ? 0.0 : (x - old) / old * 100.0;
    });
}

int32_t CalcMomentumSeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n) {
    return ChangeOverBars(src, dst, start, n, [](double x, double old) { return x - old; });
}
