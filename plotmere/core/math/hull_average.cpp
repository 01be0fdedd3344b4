#include "plotmere/core/math/hull_average.h"

#include <algorithm>
#include <cmath>

#include "plotmere/core/math/bounded_output.h"
#include "plotmere/core/math/series_reader.h"
#include "plotmere/core/math/weighted_window.h"

using namespace math_detail;

namespace {

// The scratch series as the final average sees it: bars before the first
// computed one are missing whatever the slot holds.
struct ScratchReader {
    const BoundedOutput* slots;
    int32_t first;

    double Get(int32_t i) const { return i < first ? kNoValue : slots->Get(i); }
};

bool ScratchAllPresent(const ScratchReader& r, int32_t end, int32_t n) {
    for (int32_t i = end - n + 1; i <= end; ++i)
        if (IsNoValue(r.Get(i))) return false;
    return true;
}

template <class R>
void RunHma(const R& src, CSeries& dst, CSeries& scratch, int32_t from, int32_t n) {
    const int32_t half = std::max(1, n / 2);
    const int32_t root = std::max(1, static_cast<int32_t>(std::sqrt(static_cast<double>(n))));
    const BoundedOutput out(dst);
    const BoundedOutput raw(scratch);
    const ScratchReader inner{&raw, n - 1};
    for (int32_t i = from; i < src.Count(); ++i) {
        const double a = WeightedAverageAt(src, i, half);
        const double b = WeightedAverageAt(src, i, n);
        const bool present = !IsNoValue(a) && !IsNoValue(b);
        raw.Put(i, present ? 2.0 * a - b : kNoValue);
        // The first bars of the text's version averaged mostly empty scratch
        // slots and sat far below the price; they are left without a value.
        if (ScratchAllPresent(inner, i, root)) out.Put(i, WeightedAverageAt(inner, i, root));
    }
}

}  // namespace

int32_t CalcHMASeries(const CSeriesView& src, CSeries& dst, CSeries& scratch, int32_t start,
                      int32_t n) {
    const int32_t count = src.GetCount();
    if (n < 1) return count;
    int32_t from = n - 1;
    if (start > 0) from = std::clamp(scratch.GetCount(), from, std::max(start, from));
    WithReader(src, [&](const auto& r) { RunHma(r, dst, scratch, from, n); });
    SetOutputCount(scratch, count);
    SetOutputCount(dst, count);
    return count;
}
