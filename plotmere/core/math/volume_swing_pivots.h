#pragma once

#include <cstdint>

#include "plotmere/core/math/divergences.h"
#include "plotmere/core/series/series.h"

// The volume swing with its pivots and divergences, as the QVS study and the
// QVS script source compute it.

// The pivot strength (bars) the QVS study starts with and its script source
// always uses.
inline constexpr int32_t kQVSPivotStrength = 7;

// Where CalcQVSPivotSeries writes.
struct QVSPivotOutputs {
    CSeries& qvs;
    CSeries& trueRange;
    CSeries& divergence;       // divergence flag bits (divergences.h)
    CSeries& upperPivot;       // the oscillator's peaks
    CSeries& lowerPivot;       // and troughs
    CSeries& upperPivotPrice;  // the close's upper pivots
    CSeries& lowerPivotPrice;  // and lower ones
};

// CalcQVSSeries over high, low, close and volume into qvs and trueRange from
// start with n and the caller's state; the close's pivots of the strength
// from start (FindPivots with the close as both high and low); then the
// divergences between those pivots and qvs (FindDivergences into a
// divergence series emptied first), carried on from the caller's trail
// when it can resume (see DivergenceTrail), so a tick's cost does not grow
// with the series. As the parts it runs, start > 0 gives exactly the outputs
// of a run from scratch. Returns the shortest input's count.
int32_t CalcQVSPivotSeries(const CSeriesView& high, const CSeriesView& low,
                           const CSeriesView& close, const CSeriesView& volume,
                           const QVSPivotOutputs& out, int32_t start, int32_t n, int32_t strength,
                           double state[3], DivergenceTrail& divergences);
