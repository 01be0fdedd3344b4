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
// trading clock never closes), and live ticks. Each day is one path: its
// minutes run from the day's open to its close and trade its volume (a
// weekend day runs from the Friday close back to it), today's bar is the
// one the history will hold tomorrow, and live trades follow today's
// minutes. Only a finished day's high and low are the history's own.
// A fund prices once a day: its bars are flat and it never ticks. It knows the
// securities of its tables alone (security_universe.h): any other name is unknown.
// When a watched security's day rolls, its first ticks of the new day are the
// open (45), high (9) and low (10), the volume, a trade, a bid and an ask, so a
// follower of its quote starts the day afresh.
class GeneratedMarket : public MarketData {
public:
    static constexpr int kBurstEvents = 64;
    // Events of one security that catch up at once after a stall.
    static constexpr int kMostCatchUpEvents = 1000;

    explicit GeneratedMarket(GeneratedMarketOptions options) : m_options(options) {}

    bool Knows(const std::string& security) override;
    std::optional<SecurityProfile> Profile(const std::string& security) override;
    std::vector<std::string> Securities() override;
    std::vector<std::string> Listed() override;
    QuoteSnapshot Quote(const std::string& security, int64_t utcSeconds) override;
    std::vector<DailyBar> DailyBars(const std::string& security, int32_t startDate, int32_t endDate,
                                    int64_t utcSeconds) override;
    std::vector<IntradayBar> MinuteBars(const std::string& security, int32_t start, int32_t end,
                                        int64_t utcSeconds) override;
    std::vector<MarketTick> TicksForNewMonitor(const std::string&) override { return {}; }
    std::vector<MarketTick> AdvanceTo(int64_t steadyMs, int64_t utcSeconds,
                                      const std::vector<std::string>& watched) override;
    void SetLiveRate(double ticksPerSecond) override { m_options.ticksPerSecond = ticksPerSecond; }

private:
    struct History {
        int32_t today = 0;  // the day the bars were made for: all bars before it
        std::vector<DailyBar> bars;
        // Today's bar as the history goes on to make it; none on a weekend.
        std::optional<DailyBar> todayBar;
    };
    struct Live {
        int32_t date = 0;
        // The day whose start its watchers were told about; 0 before it was first watched.
        int32_t announcedDate = 0;
        QuoteSnapshot quote;
        // Today's path, which the live trades follow.
        std::vector<IntradayBar> minutes;
        double carry = 0;
        RandomSource random{0};
    };

    const std::vector<DailyBar>& PastBars(const SecurityInfo& info, int32_t today);
    // The bar whose open, close and volume a day's minutes keep; a day
    // without one (a weekend) gets the last close as open and close, and
    // volume 0.
    DailyBar DayShape(const SecurityInfo& info, int32_t date, int32_t today);
    std::vector<IntradayBar> DayMinutes(const SecurityInfo& info, int32_t date, int32_t utcOffset,
                                        const DailyBar& day);
    Live& LiveState(const SecurityInfo& info, int64_t utcSeconds);
    void Emit(const SecurityInfo& info, Live& live, int32_t timeOfDay,
              std::vector<MarketTick>& out);
    void EmitDayStart(const SecurityInfo& info, const QuoteSnapshot& q, int32_t timeOfDay,
                      std::vector<MarketTick>& out);

    GeneratedMarketOptions m_options;
    std::map<std::string, History> m_history;
    std::map<std::string, Live> m_live;
    int64_t m_lastSteadyMs = -1;
};

}  // namespace market
