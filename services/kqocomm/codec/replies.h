#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "services/kqocomm/codec/msg_header.h"
#include "services/market/market_types.h"

namespace kqocomm {

// Reply statuses (the header's identity[0] on replies).
constexpr int32_t kStatusOk = 0;
constexpr int32_t kStatusNoData = -31;
constexpr int32_t kStatusUnknownSecurity = -32;
// Result word of a header record, and security status of a history reply,
// for a security the service does not know.
constexpr int32_t kResultUnknownSecurity = -1;

using market::QuoteSnapshot;

// The 256-byte security header record of version 0.
std::vector<uint8_t> HeaderRecord(const QuoteSnapshot& quote);

// Kind 38: a count, then one record per security.
std::vector<uint8_t> HeaderReplyBody(std::span<const QuoteSnapshot> quotes);

// Kinds 2 and 50: count, ids, a 12-byte key per id, a word per id.
std::vector<uint8_t> MonitorReplyBody(std::span<const int32_t> monitorIds);

// Tick records carry the market's tick types as they are.
using market::kTickTrade;
using market::kTickVolume;

struct WireTick {
    int32_t monitorId = 0;
    uint8_t type = kTickTrade;
    float price = 0;
    int32_t size = 0;  // the running volume for volume ticks
    int32_t timeOfDay = 0;
};

constexpr size_t kTickRecordSize = 20;
// Kind 4 bodies are tick records back to back, no count word.
void AppendTickRecord(std::vector<uint8_t>& body, const WireTick& tick);

struct DatedValue {
    int32_t date = 0;  // YYYYMMDD
    double value = 0;
};

struct HistorySecurity {
    int32_t status = 0;
    // One run of points per requested field, in the requested order.
    std::vector<std::vector<DatedValue>> fields;
};

// Kind 61, uncompressed: totals, statuses, counts security-major, then all
// dates followed by all values.
std::vector<uint8_t> HistoryReplyBody(std::span<const HistorySecurity> securities,
                                      int32_t fieldCount);

using market::IntradayBar;

// Time-series flags bit: bars as compact field/value records.
constexpr uint32_t kCompactTicksFlag = 0x2;

// Kind 30: count of records, two words, the 272-byte header area, records.
// With kCompactTicksFlag each bar is six 8-byte records (time, open, high,
// low, close, volume); without it one 16-byte trade record per bar.
std::vector<uint8_t> TimeSeriesReplyBody(const QuoteSnapshot& quote,
                                         std::span<const IntradayBar> bars, uint32_t flags,
                                         int32_t utcOffsetSeconds);

// A reply header: type 962 with the answered request id, kind and status.
MsgHeader ReplyHeader(int32_t requestId, int32_t kind, int32_t status);

}  // namespace kqocomm
