#include "plotmere/core/math/rate_of_change.h"

#include <algorithm>
#include <type_traits>

#include "plotmere/core/math/bar_window.h"
#include "plotmere/core/math/series_reader.h"
#include "plotmere/core/math/window_lanes.h"

using namespace math_detail;

namespace {

// A form of the change that works many bars at a time (window_lanes.h).
using ChangesOf = int32_t (*)(const double* back, const double* now, int32_t count, double* out,
                              double& old);

template <class Change>
int32_t ChangeOverBars(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                       Change change, ChangesOf changes) {
    const int32_t count = src.GetCount();
    if (n < 1) return count;
    const int32_t first = RecomputeFrom(dst, start, n);
    const int32_t end = std::min(count, OffsetOutput(dst, 0).End());
    // The value n bars back is followed by an index that only moves forward.
    double old = src.GetLastValid(first - n - 1);
    WithReader(src, [&](const auto& r) {
        const OffsetOutput out(dst, 0);
        int32_t b = first;
        // first >= n: the values back lie in the buffer.
        if constexpr (std::is_same_v<std::decay_t<decltype(r)>, BufferReader>)
            if (b < end) b += changes(r.values + (b - n), r.values + b, end - b, out.Slots(b), old);
        for (; b < end; ++b) {
            const double back = r.At(b - n);
            if (!IsNoValue(back)) old = back;
            // A bar without a change is emptied: its input may have gone
            // missing since the last run wrote it.
            const double x = r.At(b);
            out.Put(b, IsNoValue(x) || IsNoValue(old) ? kNoValue : change(x, old));
        }
    });
    SetOutputCount(dst, count);
    return count;
}

}  // namespace

int32_t CalcROCSeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n) {
    return ChangeOverBars(src, dst, start, n, [](double x, double old) {
        return old == 0.0 ? 0.0 : (x - old) / old * 100.0;
    }, RateOfChangeOf);
}

int32_t CalcMomentumSeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n) {
    return ChangeOverBars(
        src, dst, start, n, [](double x, double old) { return x - old; }, MomentumOf);
}
