/*
 * Turns intraday bars and raw ticks into big-endian reply bodies in two stages. BarRecords and
 * RawTickRecords first lay the records out plain and count them; the body functions then write the
 * header words around a quote's header record and append those bytes, packed with LZW where the
 * kind allows it and the caller asks. The count travels beside the bytes because it can't be told
 * from their length once they are packed. BytesPerRecordOf gives the upper size for one bar or
 * tick, so it has to change together with the record layouts.
 */
#include "services/kqocomm/codec/tick_series_replies.h"

#include "services/kqocomm/codec/field_ids.h"
#include "services/kqocomm/codec/lzw_compressor.h"
#include "services/kqocomm/codec/number_encoding.h"
#include "services/kqocomm/codec/wire_writer.h"

namespace kqocomm {
namespace {

constexpr size_t kRecordSize = 16;
// Six field/value pairs of two 32-bit words each, 48 octets a bar.
constexpr size_t kCompactBarSize = 6 * 8;
constexpr int32_t kEventTrade = 4;
constexpr int32_t kEventBid = 2;
constexpr int32_t kEventAsk = 1;
// Octets before the first record: 2 + 2 + 4 for the leading words, the header record, then 4 + 4
// for compression and count. That comes to 272 with a header record of 256 octets, so a change of
// its size must be followed here.
constexpr uint16_t kRawTickDataOffset = 272;

// The remainder is taken twice because % keeps the sign of a negative dividend. With time 3600 and
// utcOffset -18000, local is -14400; adding a day gives 72000, which is 20:00 of the day before.
int32_t TimeOfDay(int64_t time, int32_t utcOffset) {
    const int64_t local = time + utcOffset;
    return static_cast<int32_t>(((local % 86400) + 86400) % 86400);
}

// The event is the high nibble of a record's third word.
void AppendRecord(WireWriter& w, int32_t timeOfDay, double price, int32_t event, int64_t size) {
    w.I32(timeOfDay);
    w.IeeeFloat(static_cast<float>(price));
    // Shifting by 28 leaves the low 28 bits zero: a trade, 4, becomes 0x40000000 and a bid, 2,
    // becomes 0x20000000.
    w.U32(static_cast<uint32_t>(event) << 28);
    w.I32(SaturatedCount(size));
}

// The header area of kinds 7 and 30: the record, two zero words, compression and flags.
void AppendHeaderArea(WireWriter& w, const QuoteSnapshot& quote, Compression compression,
                      uint32_t flags) {
    const std::vector<uint8_t> record = HeaderRecord(quote);
    w.Bytes(record.data(), record.size());
    w.U32(0);
    w.U32(0);
    w.I32(static_cast<int32_t>(compression));
    w.U32(flags);
}

// Packs the records apart from what body already holds, so the header stays plain and a reader can
// learn the compression from it before unpacking.
void AppendRecords(const IntradayRecords& records, Compression compression,
                   std::vector<uint8_t>& body) {
    const std::vector<uint8_t> packed =
        compression == Compression::Lzw ? LzwCompress(records.bytes) : records.bytes;
    body.insert(body.end(), packed.begin(), packed.end());
}

// Intraday records have no interleaved form: they go plain then.
Compression TickCompression(Compression asked) {
    return asked == Compression::Lzw ? Compression::Lzw : Compression::Plain;
}

}  // namespace

// Any type that is neither bid nor ask counts as a trade.
int32_t RawTickEvent(uint8_t tickType) {
    if (tickType == market::kTickBid) return kEventBid;
    if (tickType == market::kTickAsk) return kEventAsk;
    return kEventTrade;
}

IntradayRecords BarRecords(std::span<const IntradayBar> bars, bool compact, int32_t utcOffset) {
    IntradayRecords records;
    WireWriter w(records.bytes);
    for (const IntradayBar& bar : bars) {
        // The offset matters in this form alone; compact records carry bar.time as it is.
        if (!compact) {
            AppendRecord(w, TimeOfDay(bar.time, utcOffset), bar.close, kEventTrade, bar.volume);
            continue;
        }
        w.I32(kFieldTime);
        w.I32(bar.time);
        const std::pair<int32_t, double> prices[] = {{kFieldOpen, bar.open},
                                                     {kFieldHigh, bar.high},
                                                     {kFieldLow, bar.low},
                                                     {kFieldClose, bar.close}};
        for (const auto& [field, value] : prices) {
            w.I32(field);
            w.IeeeFloat(static_cast<float>(value));
        }
        w.I32(kFieldVolume);
        w.I32(SaturatedCount(bar.volume));
    }
    // Counts records, not bars: ten compact bars give 60 records in 480 octets, ten others 10
    // records in 160.
    records.count = bars.size() * (compact ? 6 : 1);
    return records;
}

IntradayRecords RawTickRecords(std::span<const RawTick> ticks, int32_t utcOffset) {
    IntradayRecords records;
    WireWriter w(records.bytes);
    for (const RawTick& tick : ticks)
        AppendRecord(w, TimeOfDay(tick.time, utcOffset), tick.price, RawTickEvent(tick.type),
                     tick.size);
    records.count = ticks.size();
    return records;
}

// LZW can make short or varied input longer, so the packed form takes its bound from MostLzwBytes
// instead of the plain 48 or 16. The header area is not part of the figure.
size_t BytesPerRecordOf(bool compactBars, Compression compression) {
    const size_t plain = compactBars ? kCompactBarSize : kRecordSize;
    return TickCompression(compression) == Compression::Lzw ? MostLzwBytes(plain) : plain;
}

std::vector<uint8_t> TimeSeriesReplyBody(const QuoteSnapshot& quote, const IntradayRecords& records,
                                         uint32_t flags, Compression compression) {
    // Narrowed before the header is written, so that the compression word names the form the
    // records really take.
    compression = TickCompression(compression);
    std::vector<uint8_t> body;
    WireWriter w(body);
    w.U32(static_cast<uint32_t>(records.count));
    w.U32(0);
    w.U32(0);
    AppendHeaderArea(w, quote, compression, flags);
    AppendRecords(records, compression, body);
    return body;
}

std::vector<uint8_t> TicksReplyBody(const QuoteSnapshot& quote, const IntradayRecords& records) {
    std::vector<uint8_t> body;
    WireWriter w(body);
    w.U32(static_cast<uint32_t>(records.count));
    AppendHeaderArea(w, quote, Compression::Plain, 0);
    AppendRecords(records, Compression::Plain, body);
    return body;
}

std::vector<uint8_t> RawTickReplyBody(const QuoteSnapshot& quote, const IntradayRecords& records,
                                      Compression compression) {
    compression = TickCompression(compression);
    std::vector<uint8_t> body;
    WireWriter w(body);
    w.U16(kRawTickDataOffset);
    w.U16(0);
    w.U32(0);
    const std::vector<uint8_t> record = HeaderRecord(quote);
    w.Bytes(record.data(), record.size());
    w.I32(static_cast<int32_t>(compression));
    // This kind has its count after the header record, next to the data, where the other two begin
    // with it.
    w.U32(static_cast<uint32_t>(records.count));
    AppendRecords(records, compression, body);
    return body;
}

}  // namespace kqocomm
