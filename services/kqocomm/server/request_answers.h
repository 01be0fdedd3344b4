#pragma once

#include <cstdint>
#include <optional>

#include "services/kqocomm/codec/compression.h"
#include "services/kqocomm/codec/msg_header.h"
#include "services/kqocomm/codec/replies.h"
#include "services/market/market_clock.h"
#include "services/market/market_data.h"

namespace kqocomm {

// Answers the requests that need nothing of the client who asks, from the market as of the
// clock's now: headers (1, 15, 38, 87), histories (8, 28, 46, 61, 95), intraday ticks and
// series (7, 30), raw ticks (75), reference data (3, 37), look-ups (13), entitlements (67, 70,
// 71, 72, 74, 80) and features (22). Every reply stays within the largest message a client
// takes. Runs on the service's thread.
class RequestAnswers {
public:
    RequestAnswers(market::MarketData& market, market::MarketClock clock, Compression compression)
        : m_market(market), m_clock(std::move(clock)), m_compression(compression) {}

    // The reply to a type-950 request, or a refusal (953) when its body does not hold what its
    // code promises; nullopt for a service code answered elsewhere or not at all.
    std::optional<Reply> Answer(const Message& request);

private:
    Reply Headers(const Message& request);
    Reply Data(const Message& request);
    Reply SeveralData(const Message& request);
    Reply Lookup(const Message& request);
    Reply Entitlements(const Message& request);
    Reply Features(const Message& request);
    Reply FullHistory(const Message& request);
    Reply Points(const Message& request);
    Reply TimeSeries(const Message& request);
    Reply Ticks(const Message& request);
    Reply RawTicks(const Message& request);

    market::MarketData& m_market;
    market::MarketClock m_clock;
    Compression m_compression;
};

}  // namespace kqocomm
