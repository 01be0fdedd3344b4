#pragma once

#include <cstdint>
#include <functional>

namespace market {

// The time a service reads its market at: wall-clock seconds for dates and
// quotes, steady milliseconds for pacing. Tests pin both.
struct MarketClock {
    std::function<int64_t()> utcSeconds;
    std::function<int64_t()> steadyMs;
    static MarketClock System();
};

}  // namespace market
