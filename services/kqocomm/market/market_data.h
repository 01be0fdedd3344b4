#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/kqocomm/codec/replies.h"

namespace kqocomm {

struct DailyBar {
    int32_t date = 0;  // YYYYMMDD
    double open = 0, high = 0, low = 0, close = 0;
    int64_t volume = 0;
};

// One live event of a security, before it is addressed to a monitor.
struct MarketTick {
    std::string security;
    uint8_t type = kTickTrade;
    double price = 0;
    int32_t size = 0;
    int32_t timeOfDay = 0;
    // Replayed ticks wait this long after their monitor starts.
    int64_t delayMs = 0;
};

// Where the service's prices come from: generated, or a fixed script.
class MarketData {
public:
    virtual ~MarketData() = default;

    virtual bool Knows(const std::string& security) = 0;
    // The quote as of now; known is false for a security the market lacks.
    virtual QuoteSnapshot Quote(const std::string& security, int64_t utcSeconds) = 0;
    // Daily bars with start <= date <= end (YYYYMMDD), oldest first.
    virtual std::vector<DailyBar> DailyBars(const std::string& security, int32_t startDate,
                                            int32_t endDate, int64_t utcSeconds) = 0;
    // One-minute bars with start <= time < end (seconds since 1970), oldest first.
    virtual std::vector<IntradayBar> MinuteBars(const std::string& security, int32_t start,
                                                int32_t end, int64_t utcSeconds) = 0;
    // Ticks a new monitor on the security gets on its own (replays).
    virtual std::vector<MarketTick> TicksForNewMonitor(const std::string& security) = 0;
    // Live ticks of the watched securities between the last call and now.
    virtual std::vector<MarketTick> AdvanceTo(int64_t steadyMs, int64_t utcSeconds,
                                              const std::vector<std::string>& watched) = 0;
};

}  // namespace kqocomm
