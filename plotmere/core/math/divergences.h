#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// Divergence flag bits.
inline constexpr int32_t kBearishDivergence = 1;
inline constexpr int32_t kBullishDivergence = 2;
inline constexpr int32_t kBearishLaterPeak = 4;
inline constexpr int32_t kBearishEarlierPeak = 8;
inline constexpr int32_t kBullishLaterTrough = 16;
inline constexpr int32_t kBullishEarlierTrough = 32;
inline constexpr int32_t kRecentDivergence = 128;

// Marks divergences between price pivots (FindPivots) and an oscillator.
// Consecutive upper pivots (later L, earlier E), each with the oscillator's
// peak within strength bars (FindPivotHigh), diverge when price rises from E
// to L while the peak falls: bit 1 at the later of L's two bars, with 128
// when that bar is among the last strength bars, 4 at L's peak, 8 at E's.
// Lower pivots mirror this with troughs (FindPivotLow): bits 2, 128, 16 and
// 32. Bits are OR-ed into flags (a missing value counts as 0), so the caller
// passes it cleared. The oscillator pivot outputs are rebuilt: emptied, then
// the peaks and troughs of this run. flags, oscUpper and oscLower get the
// oscillator's count; flag slots past it are emptied. Returns 0.
int32_t FindDivergences(const CSeriesView& priceUpper, const CSeriesView& priceLower,
                        const CSeriesView& oscillator, CSeries& flags, CSeries& oscUpper,
                        CSeries& oscLower, int32_t strength);

// The divergence bits (1, 2 and 128) FindDivergences marks at the
// oscillator's last bar, found from the few latest pivots that can mark it,
// so the cost does not grow with the history. oscUpper and oscLower are
// scratch outputs (not the rebuilt pivots of FindDivergences).
int32_t DivergenceAtLastBar(const CSeriesView& priceUpper, const CSeriesView& priceLower,
                            const CSeriesView& oscillator, CSeries& oscUpper, CSeries& oscLower,
                            int32_t strength);
