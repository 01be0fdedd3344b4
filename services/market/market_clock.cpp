/*
 * Reads the system clock for seconds since 1970 and the steady clock for milliseconds, which have
 * no fixed epoch and serve only to measure differences.
 */
#include "services/market/market_clock.h"

#include <chrono>

namespace market {

MarketClock MarketClock::System() {
    using namespace std::chrono;
    return {[] {
                return static_cast<int64_t>(
                    duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
            },
            [] {
                return static_cast<int64_t>(
                    duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
            }};
}

}  // namespace market
