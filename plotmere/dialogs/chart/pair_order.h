#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plotmere/core/pairs/pair_to_calculate.h"

// One leg's part of an order. No shares when the leg has no usable last
// close (none, 0) or its side's weights sum to 0: there is nothing to divide
// by, and a made-up count would be traded.
struct LegOrder {
    std::string symbol;
    double weight = 1.0;
    std::optional<int64_t> shares;
};

// One side of an order: its multiplier, its cash (none when the two
// multipliers sum to 0) and its legs.
struct SideOrder {
    double multiplier = 1.0;
    std::optional<double> cash;
    std::vector<LegOrder> legs;
};

struct PairOrder {
    SideOrder buyLong;
    SideOrder sellShort;
};

// The cash amount typed: leading blanks and every comma dropped, the rest
// read as a number from its start ("1,000" is 1000, "12abc" 12). None for
// 0, text without a number, a negative amount or one too large to hold.
std::optional<double> ReadCashAmount(std::string_view text);

// Splits the amount between the sides by their multipliers (the long side
// amount x long / (long + short), the short side the rest) and each side's
// cash between its legs by weight; shares are cash / last close rounded to
// the nearest whole number, halves up. Traded long, the pair's long legs are
// bought and its short legs sold; traded short the two sides exchange, each
// with its own multiplier and cash.
PairOrder CalculatePairOrder(const PairToCalculate& pair, double amount, bool tradeLong);
