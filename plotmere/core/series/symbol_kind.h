#pragma once

#include <cstdint>

// What kind of instrument a symbol names; set on a data series by the router
// and used as the auto type of a trading session.
enum SymbolKind : int32_t {
    kKindNone = -1,
    kKindStock = 0,
    kKindIndex = 1,
    kKindFuture = 2,
    kKindPair = 3,
    kKindMutualFund = 4,
    kKindSectorIndex = 5,
    kKindGroupIndex = 6,
    kKindSeasonality = 7,
    kKindSeasonalityPair = 8,
    kKindFutureIndex = 9,  // '$' before a future-like symbol
};

// "Stocks" .. "Seasonality Pairs" for kinds 0 .. 8, null for any other.
const char* SymbolKindText(int32_t kind);
