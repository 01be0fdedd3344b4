/*
 * Turns a kind into display text by using its number as an index, so the table must keep the
 * enum's order.
 */
#include "plotmere/core/series/symbol_kind.h"

namespace {

constexpr const char* kTexts[] = {"Stocks",        "Indexes",      "Futures",
                                  "Pairs",         "Mutual Funds", "Sector Indexes",
                                  "Group Indexes", "Seasonality",  "Seasonality Pairs"};

}  // namespace

const char* SymbolKindText(int32_t kind) {
    // kKindFutureIndex (9) lies past the table and gets null.
    if (kind < kKindStock || kind > kKindSeasonalityPair) return nullptr;
    return kTexts[kind];
}
