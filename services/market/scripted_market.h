#pragma once

#include "services/market/market_script.h"

namespace market {

// Replay mode: serves a fixed script, the same bytes on every run. Each new
// monitor gets its security's scripted ticks, each after its delay.
class ScriptedMarket : public MarketData {
public:
    explicit ScriptedMarket(MarketScript script) : m_script(std::move(script)) {}

    bool Knows(const std::string& security) override { return m_script.count(security) > 0; }
    // A data file names securities only: "... Index" is an index, anything
    // else a stock of no known group.
    std::optional<SecurityProfile> Profile(const std::string& security) override;
    std::vector<std::string> Securities() override;
    QuoteSnapshot Quote(const std::string& security, int64_t utcSeconds) override;
    std::vector<DailyBar> DailyBars(const std::string& security, int32_t startDate, int32_t endDate,
                                    int64_t utcSeconds) override;
    std::vector<IntradayBar> MinuteBars(const std::string& security, int32_t start, int32_t end,
                                        int64_t utcSeconds) override;
    std::vector<MarketTick> TicksForNewMonitor(const std::string& security) override;
    std::vector<MarketTick> AdvanceTo(int64_t, int64_t, const std::vector<std::string>&) override {
        return {};
    }

private:
    MarketScript m_script;
};

}  // namespace market
