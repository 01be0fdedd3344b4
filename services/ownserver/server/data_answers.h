#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "services/market/market_data.h"
#include "services/ownserver/protocol/data_blocks.h"
#include "services/ownserver/protocol/requests.h"
#include "services/ownserver/protocol/text_replies.h"

namespace ownserver {

// A reply before its head: its code and its body (a binary block with its
// length in front, or text ending in a carriage return).
struct Reply {
    std::string code;
    std::string body;
};

// Answers data requests from the market. Bars are the market's
// daily bars (today's included) folded to the interval and dated by their
// last trading day; every answer gives the newest bars asked for, newest
// first. Whatever cannot be served (an unknown symbol, a malformed request)
// gets the answer "no data".
// "Stock", "Fund" or "Index".
const char* SecurityKindText(market::SecurityKind kind);

// The security a symbol names as the program holds it: "$PMX" is an index;
// a symbol without '$' is a stock or fund, else an index. Nullopt for one the
// market lacks.
std::optional<std::string> SymbolSecurity(market::MarketData& market, const std::string& symbol);

class DataAnswers {
public:
    DataAnswers(market::MarketData& market, size_t blockBytes = kDefaultBlockBytes)
        : m_market(market), m_blockBytes(blockBytes) {}

    std::vector<Reply> Answer(const DataRequest& request, int64_t utcSeconds);
    // Advancing, declining and unchanged stocks and their volumes.
    Breadth MarketBreadth(int64_t utcSeconds);

private:
    // The security a request's series names; nullopt when the market lacks it.
    std::optional<std::string> SeriesSecurity(const DataRequest& request);
    // The newest `count` bars of the interval, newest first.
    std::vector<market::DailyBar> NewestBars(const std::string& security, char interval,
                                             int32_t count, int64_t utcSeconds);
    std::vector<Reply> Blocks(const DataRequest& request, std::span<const DataRecord> records);
    std::vector<Reply> BarRecords(const DataRequest& request, int64_t utcSeconds);
    std::vector<Reply> FieldRecords(const DataRequest& request, int64_t utcSeconds);
    std::vector<Reply> SeasonalityRecords(const DataRequest& request);
    std::vector<Reply> SymbolInfo(const DataRequest& request);
    std::vector<Reply> Squeeze(const DataRequest& request, int64_t utcSeconds);

    market::MarketData& m_market;
    size_t m_blockBytes;
};

}  // namespace ownserver
