/*
 * Answers look-ups, descriptions and raw ticks through the MarketData interface alone, so a
 * generated and a scripted market take the same path. A look-up filters the listed names by ticker
 * before it asks for a profile, and raw ticks are derived from minute bars. The functions keep no
 * state between calls.
 */
#include "services/market/market_queries.h"

#include <algorithm>
#include <limits>

#include "services/market/price_steps.h"

namespace market {
namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    if (part.empty()) return true;
    // Adding on the left avoids text.size() - part.size(), which would wrap round to a huge size_t
    // when part is the longer one.
    for (size_t at = 0; at + part.size() <= text.size(); ++at)
        if (SameIgnoringCase(text.substr(at, part.size()), part)) return true;
    return false;
}

// The ticker of a security text: all before its last blank.
std::string_view Ticker(std::string_view security) {
    const size_t blank = security.rfind(' ');
    return blank == std::string_view::npos ? security : security.substr(0, blank);
}

// Clamped before the cast because a bar's volume has 64 bits and a tick's size 32: 3,000,000,000
// becomes 2,147,483,647 instead of a negative size.
int32_t ClampedSize(int64_t volume) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(volume, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

std::vector<SecurityMatch> LookupSecurities(MarketData& market, std::string_view tickerPrefix,
                                            std::string_view nameText,
                                            std::optional<SecurityKind> kind, size_t most) {
    std::vector<std::string> listed = market.Listed();
    // Sorting comes before the cut at `most`, so the limit keeps the first matches in text order,
    // whatever order the market lists them in.
    std::sort(listed.begin(), listed.end());
    std::vector<SecurityMatch> matches;
    for (const std::string& security : listed) {
        if (matches.size() >= most) break;
        if (!StartsWithIgnoringCase(Ticker(security), tickerPrefix)) continue;
        auto profile = market.Profile(security);
        if (!profile || !ContainsIgnoringCase(profile->name, nameText)) continue;
        if (kind && profile->kind != *kind) continue;
        matches.push_back({security, std::move(*profile)});
    }
    return matches;
}

std::vector<SecurityFacts> DescribeSecurities(MarketData& market,
                                              std::span<const std::string> securities,
                                              int64_t utcSeconds) {
    std::vector<SecurityFacts> facts;
    for (const std::string& security : securities)
        facts.push_back({security, market.Profile(security), market.Quote(security, utcSeconds)});
    return facts;
}

std::vector<RawTick> RawTicks(MarketData& market, const std::string& security, int32_t start,
                              int32_t end, int64_t utcSeconds) {
    std::vector<RawTick> ticks;
    for (const IntradayBar& bar : market.MinuteBars(security, start, end, utcSeconds)) {
        // A close of 250.00 gives a spread of 0.10, so the bid is 249.90 and the ask 250.10.
        const double spread = QuoteSpread(bar.close);
        const RawTick events[] = {
            {bar.time + 15, kTickBid, Cents(bar.close - spread), 100},
            {bar.time + 30, kTickAsk, Cents(bar.close + spread), 100},
            {bar.time + 45, kTickTrade, bar.close, ClampedSize(bar.volume)},
        };
        // A bar inside the range can still have events outside it, so each event is tested by its
        // own time: with end at 100, a bar at 60 keeps its bid at 75 and ask at 90 but loses its
        // trade at 105.
        for (const RawTick& tick : events)
            if (tick.time >= start && tick.time < end && tick.time <= utcSeconds)
                ticks.push_back(tick);
    }
    return ticks;
}

}  // namespace market
