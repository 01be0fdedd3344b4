/*
 * Runs the volume swing, then the close's pivots, then the divergences between them; the last step
 * reads what the first two wrote, so it must follow both.
 */
#include "plotmere/core/math/volume_swing_pivots.h"

#include "plotmere/core/math/pivots.h"
#include "plotmere/core/math/trend_direction.h"

int32_t CalcQVSPivotSeries(const CSeriesView& high, const CSeriesView& low,
                           const CSeriesView& close, const CSeriesView& volume,
                           const QVSPivotOutputs& out, int32_t start, int32_t n, int32_t strength,
                           double state[3], DivergenceTrail& divergences) {
    // With n below 1 this returns the shortest count at once and leaves qvs, trueRange and state
    // as they were.
    const int32_t count =
        CalcQVSSeries(high, low, close, volume, out.qvs, out.trueRange, start, n, state);
    FindPivots(close, close, out.upperPivotPrice, out.lowerPivotPrice, start, strength);
    if (!divergences.Resumes(start, strength)) {
        // The flags are OR-ed in, and a later pivot can undo an earlier divergence.
        out.divergence.SetCount(0);
        out.divergence.ClearTail();
    }
    divergences.Update(out.upperPivotPrice, out.lowerPivotPrice, out.qvs, out.divergence,
                       out.upperPivot, out.lowerPivot, start, strength);
    return count;
}
