#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "services/kqocomm/codec/compression.h"
#include "services/kqocomm/codec/header_record.h"
#include "services/market/market_queries.h"
#include "services/market/market_types.h"

namespace kqocomm {

using market::IntradayBar;
using market::RawTick;

// Time-series flags bit: bars as compact field/value records.
constexpr uint32_t kCompactTicksFlag = 0x2;

// The records of a time-series or raw-tick reply and how many there are.
struct IntradayRecords {
    std::vector<uint8_t> bytes;
    size_t count = 0;
};

// Bars as records: with `compact`, six 8-byte field/value records a bar (field 67 the bar's
// start in seconds since 1970, then 45 open, 9 high, 10 low, 14 close as IEEE singles, 7 the
// volume); else one 16-byte trade record a bar (local time of day, close, event 4, volume).
// utcOffset: local minus UTC seconds.
IntradayRecords BarRecords(std::span<const IntradayBar> bars, bool compact, int32_t utcOffset);

// The event of a tick type in 16-byte records: trades are event 4, bids 2 and asks 1, as
// readers map them back to tick types 1, 2 and 3.
int32_t RawTickEvent(uint8_t tickType);

// Raw ticks as 16-byte records {local time of day, price, event in the high nibble, size}.
IntradayRecords RawTickRecords(std::span<const RawTick> ticks, int32_t utcOffset);

// Bytes a reply may take for one bar or tick of this form and compression, at most.
size_t BytesPerRecordOf(bool compactBars, Compression compression);

// Kind 30: the record count, two zero words, the 272-byte header area (the header record, two
// zero words, the compression, the request's flags), then the records: plain, or compressed
// with LZW when asked (time series have no interleaved form, so that is sent plain).
std::vector<uint8_t> TimeSeriesReplyBody(const QuoteSnapshot& quote, const IntradayRecords& records,
                                         uint32_t flags, Compression compression);

// Kind 7: the record count, the header area as for kind 30, then the records, always plain:
// its readers take no compression word.
std::vector<uint8_t> TicksReplyBody(const QuoteSnapshot& quote, const IntradayRecords& records);

// Kind 75: a 16-bit offset of the records from the body's start (272), a zero 16-bit word, a
// zero word, the header record, the compression and the record count, then the records, plain
// or LZW-compressed.
std::vector<uint8_t> RawTickReplyBody(const QuoteSnapshot& quote, const IntradayRecords& records,
                                      Compression compression);

}  // namespace kqocomm
