#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// Directional movement (+DI, -DI) and the average directional index over the
// bars with high, low and close present and a true range above 0. The sums of
// true range, +DM and -DM are seeded over the first nDI such bars after the
// first complete bar and then smoothed by (nDI - 1) / nDI; an up move equal to
// the down move counts as +DM. The ADX is seeded with the DX of the next
// nADX - 2 bars divided by nADX on the bar after them (which writes no ADX)
// and smoothed by (nADX - 1) / nADX from the bar after that. stateTR,
// statePlus and stateMinus hold the sums as they stood before the last bar
// visited (stateTR is the no-value marker while still seeding); a run with
// start > 0 continues from them once the ADX output has a value before start,
// and runs from scratch before that. Sets the counts to the shortest input's
// count and returns it.
int32_t CalcADXSeries(const CSeriesView& high, const CSeriesView& low, const CSeriesView& close,
                      CSeries& plusDI, CSeries& minusDI, CSeries& adx, int32_t start, int32_t nDI,
                      int32_t nADX, double& stateTR, double& statePlus, double& stateMinus);
