#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/market/market_data.h"

namespace market {

// Questions a service asks of any market, answered from what MarketData offers, so both
// services answer them alike.

struct SecurityMatch {
    std::string security;
    SecurityProfile profile;
};

// The listed securities (MarketData::Listed) whose ticker starts with tickerPrefix and whose
// name contains nameText, both compared without regard to case, of the kind given (any when
// nullopt); an empty text matches every security. Sorted by security text, at most `most`.
std::vector<SecurityMatch> LookupSecurities(MarketData& market, std::string_view tickerPrefix,
                                            std::string_view nameText,
                                            std::optional<SecurityKind> kind, size_t most);

// What a market tells about one security at a moment; profile is nullopt (and the quote not
// known) for a security it lacks.
struct SecurityFacts {
    std::string security;
    std::optional<SecurityProfile> profile;
    QuoteSnapshot quote;
};

// Several securities at once, in the order asked.
std::vector<SecurityFacts> DescribeSecurities(MarketData& market,
                                              std::span<const std::string> securities,
                                              int64_t utcSeconds);

// One raw event of a security's day.
struct RawTick {
    int32_t time = 0;  // seconds since 1970
    uint8_t type = kTickTrade;
    double price = 0;
    int32_t size = 0;
};

// The raw events of start <= time < end (seconds since 1970, never past now), oldest first:
// each one-minute bar makes a bid a spread below its close at 15 s, an ask a spread above at
// 30 s and a trade of the minute's volume at its close at 45 s. Empty for an unknown security.
std::vector<RawTick> RawTicks(MarketData& market, const std::string& security, int32_t start,
                              int32_t end, int64_t utcSeconds);

}  // namespace market
