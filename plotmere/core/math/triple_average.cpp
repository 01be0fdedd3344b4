/*
 * Feeds the present values of the source one by one through three chained averages and combines
 * them on each bar after the seeds are complete. Bars without a value leave the averages
 * unchanged.
 */
#include "plotmere/core/math/triple_average.h"

#include "plotmere/core/math/bounded_output.h"
#include "plotmere/core/math/saved_state.h"
#include "plotmere/core/math/staged_smoothing.h"

using namespace math_detail;

int32_t CalcTEMASeries(const CSeriesView& src, CSeries& dst, int32_t start, int32_t n,
                       double state[3]) {
    const int32_t count = src.GetCount();
    if (n < 1) return count;
    StagedSmoothing<3> t = SeedCountedChain(n, n, n);
    const int32_t from = ResumeFromSavedState(dst, start, count, !IsNoValue(state[0]));
    if (from > 0) t.Restore(state);
    const BoundedOutput out(dst);
    for (int32_t b = from; b < count; ++b) {
        // Has to come before Add: the saved averages exclude the last bar, so a continued run can
        // smooth that bar again without counting it twice.
        if (b == count - 1) {
            for (int32_t s = 0; s < 3; ++s) state[s] = t.Seeded() ? t.e[s] : kNoValue;
        }
        const double x = src.GetValue(b);
        if (!IsNoValue(x) && t.Add(x) == StagedSmoothing<3>::kRunning)
            out.Put(b, 3.0 * t.e[0] - 3.0 * t.e[1] + t.e[2]);
    }
    SetOutputCount(dst, count);
    // A count cut short by a small buffer no longer names the saved bar.
    if (dst.GetCount() != count) state[0] = kNoValue;
    return count;
}
