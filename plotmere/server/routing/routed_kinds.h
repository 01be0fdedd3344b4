#pragma once

#include <cstdint>

#include "plotmere/core/series/symbol_kind.h"

// What routing, the request lines and the replies each ask of an interval
// or a series' kind.

// Daily and longer intervals are negative; intraday ones count minutes.
inline bool IsDailyOrLonger(int32_t interval) {
    return interval < 0;
}

// A pair, or its close-only kind: computed from its legs, never asked of the
// server.
inline bool IsPairKind(int32_t kind) {
    return kind == kKindPair || kind == kKindSeasonalityPair;
}
