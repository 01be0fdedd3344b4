#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/market/market_types.h"

namespace market {

// Where a service's prices come from: generated, or a fixed script.
class MarketData {
public:
    virtual ~MarketData() = default;

    virtual bool Knows(const std::string& security) = 0;
    // Name, kind and group; nullopt for a security the market lacks.
    virtual std::optional<SecurityProfile> Profile(const std::string& security) = 0;
    // The securities it trades, for market-wide figures (industry indexes
    // are not among them).
    virtual std::vector<std::string> Securities() = 0;
    // Every security it knows, for look-ups: the traded ones and any it serves besides
    // (industry indexes).
    virtual std::vector<std::string> Listed() { return Securities(); }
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
    // Live events per second and security from now on; 0: as fast as the calls come. A market
    // without live events ignores it.
    virtual void SetLiveRate(double /*ticksPerSecond*/) {}
};

}  // namespace market
