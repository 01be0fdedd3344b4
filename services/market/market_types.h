#pragma once

#include <cstdint>
#include <string>

namespace market {

struct DailyBar {
    int32_t date = 0;  // YYYYMMDD
    double open = 0, high = 0, low = 0, close = 0;
    int64_t volume = 0;
};

struct IntradayBar {
    int32_t time = 0;  // seconds since 1970
    double open = 0, high = 0, low = 0, close = 0;
    int64_t volume = 0;
};

enum class SecurityKind { Stock, Fund, Index };

// What a market tells about a security besides its prices.
struct SecurityProfile {
    std::string name;
    SecurityKind kind = SecurityKind::Stock;
    // Its industry group (industry_tables.h); 0 when it has none or the market does not say.
    int32_t groupId = 0;
};

// One security's quote as of a moment.
struct QuoteSnapshot {
    bool known = false;
    std::string name;
    double open = 0, high = 0, low = 0, last = 0, bid = 0, ask = 0, previousClose = 0;
    int32_t bidSize = 0, askSize = 0, tradeSize = 0;
    int64_t volume = 0;
    int32_t tradeDate = 0;  // YYYYMMDD
    int32_t tradeTime = 0;  // seconds after local midnight
};

// Kinds of live events. The numbers are those the vendor's tick records
// carry, so the communication service passes them on unchanged.
enum TickType : uint8_t {
    kTickTrade = 1,
    kTickBid = 2,
    kTickAsk = 3,
    kTickVolume = 7,
    kTickHigh = 9,
    kTickLow = 10,
    kTickOpen = 45,
};

// One live event of a security, before a service addresses it to a client.
struct MarketTick {
    std::string security;
    uint8_t type = kTickTrade;
    double price = 0;
    int32_t size = 0;  // the running volume for volume events
    int32_t timeOfDay = 0;
    // Replayed ticks wait this long after their monitor starts.
    int64_t delayMs = 0;
};

}  // namespace market
