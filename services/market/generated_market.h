#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/market/market_data.h"
#include "services/market/random_walk.h"
#include "services/market/security_universe.h"

namespace market {

struct GeneratedMarketOptions {
    uint64_t seed = 1;
    // Live events per second and security; 0 or less: a burst of
    // kBurstEvents on every call, for load tests.
    double ticksPerSecond = 2.0;
};

// A deterministic market: daily bars of every weekday since 2000 from a
// seeded random walk, one-minute bars around the clock (the simulated
// trading clock never closes), and live ticks that carry on from today's bars.
// A fund prices once a day: its bars are flat and it never ticks.
class GeneratedMarket : public MarketData {
public:
    static constexpr int kBurstEvents = 64;
    // Events of one security that catch up at once after a stall.
    static constexpr int kMostCatchUpEvents = 1000;

    explicit GeneratedMarket(GeneratedMarketOptions options) : m_options(options) {}

    bool Knows(const std::string& security) override;
    std::optional<SecurityProfile> Profile(const std::string& security) override;
    std::vector<std::string> Securities() override;
    QuoteSnapshot Quote(const std::string& security, int64_t utcSeconds) override;
    std::vector<DailyBar> DailyBars(const std::string& security, int32_t startDate, int32_t endDate,
                                    int64_t utcSeconds) override;
    std::vector<IntradayBar> MinuteBars(const std::string& security, int32_t start, int32_t end,
                                        int64_t utcSeconds) override;
    std::vector<MarketTick> TicksForNewMonitor(const std::string&) override { return {}; }
    std::vector<MarketTick> AdvanceTo(int64_t steadyMs, int64_t utcSeconds,
                                      const std::vector<std::string>& watched) override;

private:
    struct Live {
        int32_t date = 0;
        QuoteSnapshot quote;
        double carry = 0;
        RandomSource random{0};
    };

    const std::vector<DailyBar>& History(const SecurityInfo& info, int32_t today);
    DailyBar TodayBar(const SecurityInfo& info, int32_t today);
    double DayOpen(const SecurityInfo& info, int32_t date, int32_t today);
    std::vector<IntradayBar> DayMinutes(const SecurityInfo& info, int32_t date, int32_t utcOffset,
                                        double open);
    Live& LiveState(const SecurityInfo& info, int64_t utcSeconds);
    void Emit(const SecurityInfo& info, Live& live, int32_t timeOfDay,
              std::vector<MarketTick>& out);

    GeneratedMarketOptions m_options;
    // Past daily bars (before today) by security, and the today they were made for.
    std::map<std::string, std::vector<DailyBar>> m_history;
    std::map<std::string, int32_t> m_historyToday;
    std::map<std::string, Live> m_live;
    int64_t m_lastSteadyMs = -1;
};

}  // namespace market
