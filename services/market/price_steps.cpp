/*
 * Rounds prices to cents and derives spreads, both with a floor of one cent.
 */
#include "services/market/price_steps.h"

#include <algorithm>
#include <cmath>

namespace market {

double Cents(double price) {
    return std::max(0.01, std::round(price * 100.0) / 100.0);
}

double QuoteSpread(double price) {
    return std::max(0.01, Cents(price * 0.0004));
}

}  // namespace market
