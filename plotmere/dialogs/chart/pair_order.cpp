/*
 * Turns typed text into a cash amount and an amount into share counts. CalculatePairOrder splits
 * the cash between the two sides, MakeSide splits a side's cash between its legs, and SharesFor
 * divides by a close. Where a step has no usable number, an empty optional is carried on instead
 * of a zero.
 */
#include "plotmere/dialogs/chart/pair_order.h"

#include <cmath>
#include <cstdlib>
#include <numeric>

#include "plotmere/core/series/no_value.h"

namespace {

// Beyond this a share count is no count anyone could trade.
constexpr double kMostShares = 1e15;

std::optional<int64_t> SharesFor(double cash, double close) {
    if (IsNoValue(close) || close == 0.0 || !std::isfinite(close)) return std::nullopt;
    // Adding 0.5 before floor sends halves up: 10.5 gives 11, and -10.5 gives -10.
    const double shares = std::floor(cash / close + 0.5);
    // Must come before the cast, because converting a double outside the range of int64_t is
    // undefined.
    if (!std::isfinite(shares) || std::fabs(shares) > kMostShares) return std::nullopt;
    return static_cast<int64_t>(shares);
}

SideOrder MakeSide(const std::vector<CPairLeg>& legs, const std::vector<double>& closes,
                   double multiplier, std::optional<double> cash) {
    SideOrder side{multiplier, cash, {}};
    const double total =
        std::accumulate(legs.begin(), legs.end(), 0.0,
                        [](double sum, const CPairLeg& leg) { return sum + leg.weight; });
    for (size_t i = 0; i < legs.size(); ++i) {
        LegOrder leg{legs[i].symbol, legs[i].weight, std::nullopt};
        // Closes match legs by index, so a leg beyond the end of the closes gets no shares but is
        // still listed.
        if (cash && total != 0.0 && i < closes.size()) {
            // With weights 1 and 3 and 8000 cash, the first leg gets 2000; at a close of 30 that
            // is 66.67, so 67 shares.
            leg.shares = SharesFor(legs[i].weight / total * *cash, closes[i]);
        }
        side.legs.push_back(std::move(leg));
    }
    return side;
}

}  // namespace

std::optional<double> ReadCashAmount(std::string_view text) {
    std::string digits;
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    for (const char c : text.substr(start)) {
        if (c != ',') digits += c;
    }
    const double amount = std::strtod(digits.c_str(), nullptr);
    // strtod gives 0 when it finds no number and infinity on overflow, so this one test turns down
    // both.
    if (!std::isfinite(amount) || amount <= 0.0) return std::nullopt;
    return amount;
}

PairOrder CalculatePairOrder(const PairToCalculate& pair, double amount, bool tradeLong) {
    const CPairSeries& p = pair.pair;
    const double longShare = amount * p.longMultiplier / (p.longMultiplier + p.shortMultiplier);
    std::optional<double> longCash;
    std::optional<double> shortCash;
    // Multipliers that sum to 0 make the division infinite or NaN, which leaves both sides without
    // cash.
    if (std::isfinite(longShare)) {
        longCash = longShare;
        // Taken as the remainder so that the sides add up to the amount: 10000 at 1 and 3 gives
        // 2500 and 7500.
        shortCash = amount - longShare;
    }
    SideOrder longSide = MakeSide(p.longLegs, pair.longCloses, p.longMultiplier, longCash);
    SideOrder shortSide = MakeSide(p.shortLegs, pair.shortCloses, p.shortMultiplier, shortCash);
    if (tradeLong) return {std::move(longSide), std::move(shortSide)};
    return {std::move(shortSide), std::move(longSide)};
}
