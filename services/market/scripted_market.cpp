/*
 * Answers each question by finding the security's exact text in the script and copying what is
 * stored there. The time passed in is ignored, so a quote is the same at any moment and bars are
 * not cut off at now. Unknown securities give empty results.
 */
#include "services/market/scripted_market.h"

namespace market {

std::optional<SecurityProfile> ScriptedMarket::Profile(const std::string& security) {
    const auto found = m_script.find(security);
    if (found == m_script.end()) return std::nullopt;
    // The blank and the capital count: "PMX index" would be a stock.
    const SecurityKind kind =
        security.ends_with(" Index") ? SecurityKind::Index : SecurityKind::Stock;
    return SecurityProfile{found->second.quote.name, kind, 0};
}

std::vector<std::string> ScriptedMarket::Securities() {
    std::vector<std::string> securities;
    for (const auto& [security, entry] : m_script) securities.push_back(security);
    return securities;
}

QuoteSnapshot ScriptedMarket::Quote(const std::string& security, int64_t) {
    const auto found = m_script.find(security);
    // The default snapshot has known false, which is how callers tell a missing security.
    return found == m_script.end() ? QuoteSnapshot{} : found->second.quote;
}

std::vector<DailyBar> ScriptedMarket::DailyBars(const std::string& security, int32_t startDate,
                                                int32_t endDate, int64_t) {
    std::vector<DailyBar> bars;
    const auto found = m_script.find(security);
    if (found == m_script.end()) return bars;
    // Keeps the stored order, so oldest first relies on the sort done by ParseMarketScript; a
    // script filled by hand must be sorted already.
    for (const DailyBar& bar : found->second.daily)
        if (bar.date >= startDate && bar.date <= endDate) bars.push_back(bar);
    return bars;
}

std::vector<IntradayBar> ScriptedMarket::MinuteBars(const std::string& security, int32_t start,
                                                    int32_t end, int64_t) {
    std::vector<IntradayBar> bars;
    const auto found = m_script.find(security);
    if (found == m_script.end()) return bars;
    // The end is left out, so adjoining ranges share no bar.
    for (const IntradayBar& bar : found->second.minutes)
        if (bar.time >= start && bar.time < end) bars.push_back(bar);
    return bars;
}

std::vector<MarketTick> ScriptedMarket::TicksForNewMonitor(const std::string& security) {
    const auto found = m_script.find(security);
    return found == m_script.end() ? std::vector<MarketTick>{} : found->second.ticks;
}

}  // namespace market
