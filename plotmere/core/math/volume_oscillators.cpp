#include "plotmere/core/math/volume_oscillators.h"

#include "plotmere/core/math/bar_window.h"
#include "plotmere/core/math/branchless.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/series_reader.h"

using namespace math_detail;

namespace {

struct ObvRun {
    double total, closeBefore, volumeBefore;
};

// Bars from .. end - 1, all inside the output. Works on a copy of the running
// values, which the writes to the output cannot alias: they stay in registers.
template <bool kRisingVolume, class V, class C>
void WalkObv(const V& volumes, const C& closes, int32_t from, int32_t end, const OffsetOutput& out,
             ObvRun run) {
    for (int32_t b = from; b < end; ++b) {
        const double v = volumes.At(b), c = closes.At(b);
        if (!AllPresent(v, c)) continue;
        // One of up and down is 0, so up - down is exactly the signed step,
        // and adding 0 leaves the total as it was (a sum from +0 is never -0).
        const double share = v / 1000.0;
        const bool counts = !kRisingVolume || v > run.volumeBefore;
        const double up = KeptIf(counts & (c > run.closeBefore), share);
        const double down = KeptIf(counts & (c < run.closeBefore), share);
        run.total += up - down;
        run.closeBefore = c;
        run.volumeBefore = v;
        out.Put(b, run.total);
    }
}

}  // namespace

int32_t CalcOBVSeries(const CSeriesView& volume, const CSeriesView& close, CSeries& dst,
                      int32_t start, bool risingVolume) {
    const int32_t count = ShortestCount({&volume, &close});
    const BarInputs inputs{&volume, &close};
    const BoundedOutput out(dst);
    // The old code resumed at start + 1, so the live last bar never changed
    // on a tick; the start bar is recomputed from the bar before it instead.
    int32_t from = RecomputeFrom(dst, start, 0);
    int32_t previous = from > 0 ? LastCompleteBefore(inputs, from) : -1;
    double thousands = 0.0;
    if (previous >= 0) {
        // Carried in thousands, as stored, so a resumed run continues from
        // exactly the value a full run holds; the first complete bar has none.
        const double stored = out.Get(previous);
        if (!IsNoValue(stored)) thousands = stored;
    } else {
        previous = FirstCompleteFrom(inputs, 0, count);
        from = previous + 1;
    }
    if (previous < 0) {
        SetOutputCount(dst, count);
        return count;
    }
    const ObvRun run{thousands, close.GetValue(previous), volume.GetValue(previous)};
    // Bars past the output's capacity change nothing that is kept.
    const OffsetOutput written(dst, 0);
    const int32_t end = std::min(count, written.End());
    WithReaders(
        [&](const auto& volumes, const auto& closes) {
            if (risingVolume)
                WalkObv<true>(volumes, closes, from, end, written, run);
            else
                WalkObv<false>(volumes, closes, from, end, written, run);
        },
        volume, close);
    SetOutputCount(dst, count);
    return count;
}

int32_t CalcEOMSeries(const CSeriesView& high, const CSeriesView& low, const CSeriesView& volume,
                      CSeries& raw, CSeries& dst, int32_t start, int32_t n, int32_t averageType) {
    const int32_t count = ShortestCount({&high, &low, &volume});
    const BarInputs inputs{&high, &low, &volume};
    int32_t from = RecomputeFrom(raw, start, 0);
    // The previous midpoint is the one a full run holds before from: that of
    // the latest bar with all three values (the old code took the latest with
    // high and low only, which a full run never does when the volume is
    // missing).
    int32_t previous = from > 0 ? LastCompleteBefore(inputs, from) : -1;
    if (previous < 0) {
        from = 0;
        previous = FirstCompleteFrom({&high, &low}, 0, count);
    }
    if (previous >= 0) {
        double lastMid = (high.GetValue(previous) + low.GetValue(previous)) * 0.5;
        const BoundedOutput out(raw);
        for (int32_t b = from; b < count; ++b) {
            const double h = high.GetValue(b), l = low.GetValue(b), v = volume.GetValue(b);
            if (!AllPresent(h, l, v)) continue;
            const double mid = (h + l) * 0.5;
            out.Put(b, h > l && v > 0.0 ? (mid - lastMid) / (v * 1e-6 / (h - l)) : 0.0);
            lastMid = mid;
        }
    }
    SetOutputCount(raw, count);
    CalcMASeriesByType(raw, dst, from, n, 0, averageType);
    return count;
}
